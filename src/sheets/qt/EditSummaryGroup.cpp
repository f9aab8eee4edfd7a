/*
 * Shows one summary group in a dialog and passes the user's edits to m_editor, which holds the
 * group and decides what an edit does. Edits flow one way: a widget signal updates m_editor first,
 * and then m_editing works out the buttons by asking m_editor through its hooks. Display flows the
 * other way, through showCondition, showMode and fill, which read m_editor and write to the
 * widgets. The conditions list is rebuilt from m_editor after an add, change or remove, so list
 * rows and editor lines share the same numbers.
 */
#include "sheets/qt/EditSummaryGroup.h"

#include "platform/qt/DialogBuilder.h"
#include "sheets/TargetSheetDialogs.h"
#include "sheets/qt/EditingList.h"
#include "sheets/qt/SheetWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace bv {

namespace {

template <typename T> T *get(const QWidget *dialog, SummaryEditControl id)
{
    return bv::control<T>(dialog, ctl(id));
}

} // namespace

CEditSummaryGroup::CEditSummaryGroup(QWidget *owner, const SummaryGroup &group,
                                     const std::vector<RcString> &servers)
    : QDialog(owner), m_editor(group, servers), m_prompter(this)
{
    setObjectName(QStringLiteral("CEditSummaryGroup"));
    buildDialog(this, summaryEditTemplate());
    setFixedSize(summaryEditTemplate().width, summaryEditTemplate().height);
    // Push buttons in a QDialog are auto-default, so the focused one would take Enter. With that
    // off, Enter in the name field presses Ok.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    get<QPushButton>(this, SummaryEditControl::Ok)->setDefault(true);

    auto *server = get<QComboBox>(this, SummaryEditControl::Server);
    for (const RcString &s : m_editor.serverItems())
        server->addItem(shown(s));
    // The combo only suggests servers. A group whose server is not among the items still shows its
    // own text, because setEditText runs whether or not a match was found.
    const int at = server->findText(shown(group.server), Qt::MatchExactly);
    if (at >= 0)
        server->setCurrentIndex(at);
    server->setEditText(shown(group.server));
    auto *name = get<QLineEdit>(this, SummaryEditControl::Name);
    name->setText(shown(group.name));
    // Connected after the initial texts are set, so filling the fields does not write them back
    // into m_editor through cp932.
    connect(server, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { m_editor.setServer(cp932(text)); });
    connect(name, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_editor.setName(cp932(text)); });

    // Items are added in ConditionField order because the combo index is cast straight to the enum
    // and back.
    auto *field = get<QComboBox>(this, SummaryEditControl::Field);
    for (int i = 0; i < kConditionFieldCount; ++i)
        field->addItem(QString::fromLatin1(conditionFieldName(ConditionField(i))));
    // The same holds here: the order of the two items has to agree with the ConditionMode values,
    // which showMode uses as the index.
    auto *mode = get<QComboBox>(this, SummaryEditControl::Mode);
    mode->addItem(QString::fromUtf8(SummaryGroupEditor::modeName(ConditionMode::Match)));
    mode->addItem(QString::fromUtf8(SummaryGroupEditor::modeName(ConditionMode::Contains)));
    auto *pattern = get<QLineEdit>(this, SummaryEditControl::Pattern);

    EditingList::Hooks hooks;
    // Both questions are answered from m_editor, not from the widget, so m_editor has to know the
    // new text before typed() is called.
    hooks.inputEmpty = [this] { return m_editor.pattern().empty(); };
    hooks.inputInList = [this] { return m_editor.conditionListed(); };
    hooks.showEntry = [this](int line) {
        m_editor.selectLine(line);
        showCondition();
    };
    // A refused add returns -1. The list is then refilled without a selection, and EditingList
    // evaluates the input again as typed.
    hooks.add = [this] {
        const int line = m_editor.add();
        fill(line);
        return line;
    };
    hooks.change = [this] {
        const int line = m_editor.change();
        fill(line);
        return line;
    };
    hooks.remove = [this] {
        // The editor removes its own selected line, so it is first told which row the list has
        // selected.
        m_editor.selectLine(m_editing->currentRow());
        const int line = m_editor.remove();
        fill(line);
        showCondition();
        return line;
    };
    // EditingList makes the list widget its parent and is deleted with it, so there is no delete
    // here.
    m_editing = new EditingList(get<QListWidget>(this, SummaryEditControl::List),
                                get<QPushButton>(this, SummaryEditControl::Add),
                                get<QPushButton>(this, SummaryEditControl::Change),
                                get<QPushButton>(this, SummaryEditControl::Remove), hooks);
    m_editing->watchInput(pattern);
    // textEdited reports only the user's edits. The setText in showCondition therefore does not
    // count as typing.
    connect(pattern, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_editor.typePattern(cp932(text));
        m_editing->typed();
    });
    connect(field, &QComboBox::activated, this, [this](int index) {
        m_editor.chooseField(ConditionField(index));
        m_editing->typed();
    });
    connect(mode, &QComboBox::activated, this, [this](int index) {
        m_editor.chooseMode(ConditionMode(index));
        showMode();
        m_editing->typed();
    });
    connect(get<QPushButton>(this, SummaryEditControl::Ok), &QPushButton::clicked, this,
            &CEditSummaryGroup::accept);
    connect(get<QPushButton>(this, SummaryEditControl::Cancel), &QPushButton::clicked, this,
            &CEditSummaryGroup::reject);

    fill(-1);
    showCondition();
}

CEditSummaryGroup::~CEditSummaryGroup() = default;

void CEditSummaryGroup::showCondition()
{
    QSignalBlocker blockField(get<QComboBox>(this, SummaryEditControl::Field));
    get<QComboBox>(this, SummaryEditControl::Field)->setCurrentIndex(int(m_editor.field()));
    get<QLineEdit>(this, SummaryEditControl::Pattern)->setText(shown(m_editor.pattern()));
    showMode();
}

void CEditSummaryGroup::showMode()
{
    const ConditionMode mode = m_editor.mode();
    QSignalBlocker block(get<QComboBox>(this, SummaryEditControl::Mode));
    get<QComboBox>(this, SummaryEditControl::Mode)->setCurrentIndex(int(mode));
    get<QLabel>(this, SummaryEditControl::Particle)
        ->setText(QString::fromUtf8(SummaryGroupEditor::particle(mode)));
    get<QLabel>(this, SummaryEditControl::Note)
        ->setText(QString::fromUtf8(SummaryGroupEditor::modeNote(mode)));
}

// Rebuilds the list and selects selectLine, or nothing for -1. refreshButtons runs while no row is
// selected, so the button state starts from zero rows; the button handlers in EditingList correct
// it after the hook returns.
void CEditSummaryGroup::fill(int selectLine)
{
    auto *list = get<QListWidget>(this, SummaryEditControl::List);
    {
        // Blocked so that emptying and refilling the list does not reach EditingList as a
        // selection by the user.
        QSignalBlocker block(list);
        QSignalBlocker blockSelection(list->selectionModel());
        list->clear();
        for (const RcString &line : m_editor.lines())
            list->addItem(shown(line));
    }
    m_editing->refreshButtons();
    m_editing->selectRow(selectLine);
}

// Ok arrives here. If confirmOk returns false the dialog stays open with the input untouched.
void CEditSummaryGroup::accept()
{
    if (!m_editor.confirmOk(m_prompter))
        return;
    QDialog::accept();
}

} // namespace bv
