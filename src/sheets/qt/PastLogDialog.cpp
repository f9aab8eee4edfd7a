/*
 * Lets the user pick which past logs to open and saves the choice in the viewer settings. m_rules
 * holds the chosen type, the date and the file count, and decides which types are available. A
 * click on a type goes to m_rules, and showRules then redraws the buttons from it. The date and
 * count are read from their widgets only on Ok.
 */
#include "sheets/qt/PastLogDialog.h"

#include "logs/NamingRule.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/QtText.h"
#include "platform/qt/UiServices.h"
#include "settings/ProfileFile.h"
#include "sheets/SettingDialogs.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <ctime>

namespace bv {

namespace {

// The position in this array is the button's id and is cast to PastLogType, so the order has to
// follow that enum.
constexpr PastLogControl kTypeButtons[] = {PastLogControl::ThisWeek, PastLogControl::ThisMonth,
                                           PastLogControl::ThisYear, PastLogControl::SinceDate,
                                           PastLogControl::Recent};

template <typename T> T *get(const QWidget *dialog, PastLogControl c)
{
    return control<T>(dialog, ctl(c));
}

QDate localDate(int64_t seconds)
{
    const time_t t = time_t(seconds);
    // tm counts years from 1900 and months from 0: tm_year 126, tm_mon 0, tm_mday 5 gives 5
    // January 2026. The time of day is dropped.
    tm local{};
    localtime_r(&t, &local);
    return QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

} // namespace

CPastLogDialog::CPastLogDialog(QWidget *owner, ProfileFile &viewerSettings,
                               std::function<bool()> openPastLogSettings, int64_t now)
    : QDialog(owner), m_settings(viewerSettings), m_openSettings(std::move(openPastLogSettings)),
      m_rules(viewerSettings, now)
{
    buildDialog(this, pastLogDialogTemplate());
    setFixedSize(size());
    setObjectName(QStringLiteral("155"));
    m_types = new QButtonGroup(this);
    for (int type = 0; type < 5; ++type) {
        auto *button = get<QRadioButton>(this, kTypeButtons[type]);
        m_types->addButton(button, type);
        // clicked is not emitted by setChecked, so showRules can set the buttons without coming
        // back to choose().
        connect(button, &QRadioButton::clicked, this, [this, type] { choose(type); });
    }
    auto *count = get<QSpinBox>(this, PastLogControl::FileCount);
    // The range comes before the value because a QSpinBox starts with 0 to 99 and would cut a
    // larger count.
    count->setRange(kMinPastFiles, kMaxPastFiles);
    count->setSingleStep(1);
    count->setValue(m_rules.fileCount());
    get<QDateEdit>(this, PastLogControl::Date)->setDate(localDate(m_rules.date()));
    connect(get<QPushButton>(this, PastLogControl::Settings), &QPushButton::clicked, this, [this] {
        // The location is read again only if the settings callback reports true; the available
        // types are then shown afresh.
        if (m_openSettings && m_openSettings()) {
            m_rules.locationChanged(readLogLocation(m_settings, kOldLogSection));
            showRules();
        }
    });
    connect(get<QPushButton>(this, PastLogControl::Ok), &QPushButton::clicked, this,
            &CPastLogDialog::accept);
    connect(get<QPushButton>(this, PastLogControl::Cancel), &QPushButton::clicked, this,
            &QDialog::reject);
    // An auto-default button takes Enter while it has the focus; these two give that up.
    get<QPushButton>(this, PastLogControl::Settings)->setAutoDefault(false);
    get<QPushButton>(this, PastLogControl::Cancel)->setAutoDefault(false);
    showRules();
}

void CPastLogDialog::choose(int type)
{
    m_rules.choose(PastLogType(type));
    showRules();
}

void CPastLogDialog::showRules()
{
    const int chosen = m_rules.chosenType();
    // The dialog may show no choice at all, which an exclusive group cannot.
    m_types->setExclusive(false);
    // If chosen matches none of the indexes 0 to 4, every button ends up unchecked.
    for (int type = 0; type < 5; ++type) {
        auto *button = get<QRadioButton>(this, kTypeButtons[type]);
        button->setEnabled(m_rules.typeEnabled(PastLogType(type)));
        button->setChecked(type == chosen);
    }
    // Exclusive again, so that the next click clears the other buttons.
    m_types->setExclusive(true);
    get<QDateEdit>(this, PastLogControl::Date)->setEnabled(chosen == int(PastLogType::SinceDate));
    get<QSpinBox>(this, PastLogControl::FileCount)->setEnabled(chosen == int(PastLogType::Recent));
    get<QLabel>(this, PastLogControl::RecentLabel)->setText(toQt(m_rules.recentLabel().view()));
}

void CPastLogDialog::accept()
{
    const QDate day = get<QDateEdit>(this, PastLogControl::Date)->date();
    // Date and count are both handed over whichever type is chosen. The day becomes its local
    // midnight, the reverse of localDate.
    m_rules.setDate(localMidnight(day.year(), day.month(), day.day()));
    m_rules.setFileCount(get<QSpinBox>(this, PastLogControl::FileCount)->value());
    QtPrompter prompter(this);
    const auto choice = m_rules.accept(prompter);
    // Without a choice nothing is written and the dialog stays open. Otherwise the settings are
    // written before the dialog closes, so they are in place when its caller continues.
    if (!choice)
        return;
    writePastLogChoice(m_settings, *choice);
    QDialog::accept();
}

} // namespace bv
