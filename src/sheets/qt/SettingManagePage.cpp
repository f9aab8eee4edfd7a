// Pages 4 and 5 of the viewer settings sheet: where the newest log and the past logs lie.

#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/QtText.h"
#include "settings/ProfileFile.h"
#include "sheets/SettingDialogs.h"
#include "sheets/qt/SettingPages.h"
#include "sheets/qt/SettingSheet.h"
#include "sheets/qt/SheetWidgets.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace bv {

namespace {

template <typename T> T *get(const QWidget *page, ManageControl c)
{
    return control<T>(page, ctl(c));
}

} // namespace

// One class serves both pages, built from the same template; pastLogMode picks the captions, the
// visible controls and the settings that are read and written. The object name is what tells the
// two instances apart.
CSettingManage::CSettingManage(CSettingSheet &sheet, bool pastLogMode)
    : CSheetPage(settingPageTemplate(173)), m_sheet(sheet), m_pastLogMode(pastLogMode)
{
    setObjectName(pastLogMode ? QStringLiteral("173-OldLog") : QStringLiteral("173-NewLog"));
    const ManageControl startButtons[] = {ManageControl::AskEveryStart, ManageControl::LastLog,
                                          ManageControl::LatestLog};
    // For past logs the start-up buttons are hidden but still exist, so code that reads them works
    // in both modes.
    for (ManageControl c : startButtons) {
        get<QRadioButton>(this, c)->setVisible(!pastLogMode);
        connect(get<QRadioButton>(this, c), &QRadioButton::toggled, this,
                [this] { updateEnabling(); });
    }
    get<QLabel>(this, ManageControl::PastNote)->setVisible(pastLogMode);
    if (pastLogMode) {
        setCaption(get<QLabel>(this, ManageControl::FolderLabel),
                   QString::fromUtf8("過去ログの置き場所"));
        setCaption(get<QGroupBox>(this, ManageControl::JudgeGroup),
                   QString::fromUtf8("日付の判定"));
        get<QLineEdit>(this, ManageControl::Folder)
            ->setToolTip(QString::fromUtf8("過去ログの置き場所"));
    }
    // The start-up mode and the way of dating a file are two separate choices.
    auto *startGroup = new QButtonGroup(this);
    // Qt makes radio buttons under one parent exclude each other unless they are in button groups.
    // With a group for each choice, picking a way of dating cannot clear the start-up mode.
    for (ManageControl c : startButtons)
        startGroup->addButton(get<QRadioButton>(this, c));
    auto *byName = get<QRadioButton>(this, ManageControl::ByName);
    auto *dateGroup = new QButtonGroup(this);
    dateGroup->addButton(byName);
    dateGroup->addButton(get<QRadioButton>(this, ManageControl::ByTime));
    // One connection is enough: the group holds two buttons, so choosing the other one toggles
    // this one too.
    connect(byName, &QRadioButton::toggled, this, [this] { updateEnabling(); });
    connect(get<QPushButton>(this, ManageControl::Browse), &QPushButton::clicked, this,
            [this] { browse(); });
}

void CSettingManage::readSettings()
{
    // Kept until store(), which compares it with the new values, and used by readControls for the
    // start-up mode that the past-log page does not show.
    m_before = readLogManageSettings(m_sheet.settings(), m_pastLogMode);
    showControls(m_before);
}

// A start mode of -1 means ask, 0 the last log and 1 the latest log. In an exclusive group
// setChecked(false) does not clear the button that is checked; the one call with true moves the
// mark.
void CSettingManage::showControls(const LogManageSettings &s)
{
    get<QRadioButton>(this, ManageControl::AskEveryStart)->setChecked(s.startMode == -1);
    get<QRadioButton>(this, ManageControl::LastLog)->setChecked(s.startMode == 0);
    get<QRadioButton>(this, ManageControl::LatestLog)->setChecked(s.startMode == 1);
    get<QLineEdit>(this, ManageControl::Folder)->setText(shown(s.location.dir));
    get<QLineEdit>(this, ManageControl::Rule)->setText(shown(s.location.name));
    // Method 0 goes by name and any other value by time. readControls gives back only 0 or 1, so a
    // stored 2 would be written as 1.
    get<QRadioButton>(this, ManageControl::ByName)->setChecked(s.location.method == 0);
    get<QRadioButton>(this, ManageControl::ByTime)->setChecked(s.location.method != 0);
    // toggled is not sent when a button already has the wanted state, so the enabling is worked
    // out here in any case.
    updateEnabling();
}

// Builds the settings from the controls without checking them. Texts are trimmed and converted to
// code page 932.
LogManageSettings CSettingManage::readControls() const
{
    LogManageSettings s;
    s.startMode = get<QRadioButton>(this, ManageControl::LatestLog)->isChecked() ? 1
                  : get<QRadioButton>(this, ManageControl::LastLog)->isChecked() ? 0
                                                                                 : -1;
    // The start-up buttons are hidden on the past-log page, so the mode read at the start is
    // carried over unchanged.
    if (m_pastLogMode)
        s.startMode = m_before.startMode;
    s.location.dir = cp932(get<QLineEdit>(this, ManageControl::Folder)->text().trimmed());
    // The folder is kept without a trailing separator.
    while (s.location.dir.size() > 1 &&
           (s.location.dir.view().back() == '/' || s.location.dir.view().back() == '\\'))
        s.location.dir.dropLast();
    s.location.method = get<QRadioButton>(this, ManageControl::ByTime)->isChecked() ? 1 : 0;
    s.location.name = cp932(get<QLineEdit>(this, ManageControl::Rule)->text().trimmed());
    return s;
}

// Enables the location controls as a group by logLocationControlsEnabled. It runs after each load
// and each toggle of the radio buttons.
void CSettingManage::updateEnabling()
{
    // Only the latest-log choice counts as 1 here; asking at every start and the last log both
    // give 0.
    const int mode = get<QRadioButton>(this, ManageControl::LatestLog)->isChecked() ? 1 : 0;
    const bool on = logLocationControlsEnabled(m_pastLogMode, mode);
    const ManageControl controls[] = {ManageControl::FolderLabel, ManageControl::Folder,
                                      ManageControl::Browse,      ManageControl::JudgeGroup,
                                      ManageControl::ByName,      ManageControl::ByTime,
                                      ManageControl::RuleHint};
    for (ManageControl c : controls)
        control<QWidget>(this, ctl(c))->setEnabled(on);
    // The rule field has a second condition: the date must be judged by name.
    get<QLineEdit>(this, ManageControl::Rule)
        ->setEnabled(on && get<QRadioButton>(this, ManageControl::ByName)->isChecked());
}

// Lets the user pick one log file and derives the folder, the rule and the way of dating from it.
// Only the controls change; the settings are written in store().
void CSettingManage::browse()
{
    const QString folder = get<QLineEdit>(this, ManageControl::Folder)->text();
    // The dialog opens over the sheet.
    const QStringList chosen = UiServices::instance().openFileNames(
        window(), QString::fromUtf8("Brisvane - 過去ログを選んでください"), folder,
        QStringLiteral("Log files(*.log) (*.log)"));
    if (chosen.isEmpty())
        return;
    // Starts from what the controls show now, so edits not yet stored are the base for
    // takeBrowsedLogFile.
    LogManageSettings s = readControls();
    // Only the first chosen file counts, and its path is made absolute before it is taken apart.
    takeBrowsedLogFile(s, cp932(QFileInfo(chosen.front()).absoluteFilePath()));
    get<QLineEdit>(this, ManageControl::Folder)->setText(shown(s.location.dir));
    get<QLineEdit>(this, ManageControl::Rule)->setText(shown(s.location.name));
    get<QRadioButton>(this, ManageControl::ByName)->setChecked(s.location.method == 0);
    get<QRadioButton>(this, ManageControl::ByTime)->setChecked(s.location.method != 0);
    updateEnabling();
}

// Checks the values now in the controls, not the stored ones. The prompter is handed over so that
// the check can put questions or warnings to the user.
bool CSettingManage::canLeave()
{
    return leaveLogManagePage(m_pastLogMode, readControls(),
                              pastLogChoiceStored(m_sheet.settings()), prompter());
}

void CSettingManage::store()
{
    const LogManageSettings after = readControls();
    writeLogManageSettings(m_sheet.settings(), m_pastLogMode, after);
    // m_before still holds the values from readSettings, so the report covers the whole change
    // made on this page.
    m_sheet.addReport(logManageReport(m_pastLogMode, m_before, after));
}

} // namespace bv
