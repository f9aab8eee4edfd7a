// The seven pages of the statistics settings sheet.

#include "sheets/qt/TargetPages.h"

#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "settings/ProfileFile.h"
#include "sheets/qt/EditingList.h"
#include "sheets/qt/SheetWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <functional>

namespace bv {

namespace {

// Finds a control of a page by its enum value. The call names bv::control in full because the
// parameter `control` hides the function here. T must be a class the control really has; QWidget
// is used where only enabling matters.
template <typename T, typename E> T *get(const QWidget *page, E control)
{
    return bv::control<T>(page, ctl(control));
}

// Rebuilds the list with its signals off, because clear() would otherwise report the lost
// selection. Nobody is told of the new state, so callers refresh the buttons and select a row
// themselves afterwards.
void fillList(QListWidget *list, const std::vector<RcString> &entries)
{
    QSignalBlocker block(list);
    QSignalBlocker blockSelection(list->selectionModel());
    list->clear();
    for (const RcString &e : entries)
        list->addItem(shown(e));
}

void showColumns(QTableView *list, const ServerColumns &columns)
{
    list->horizontalHeader()->setSectionHidden(0, !columns.several);
    if (columns.several)
        list->setColumnWidth(0, columns.serverWidth);
    list->setColumnWidth(1, columns.textWidth);
}

// The editing of a list of lower-cased entries (file types, local domains) from one field:
// `entries` gives the list of the working copy, `editing` is the page's EditingList once it is
// made, and `fill` shows the list again with a row selected.
EditingList::Hooks loweredEntryHooks(QLineEdit *field,
                                     std::function<std::vector<RcString> &()> entries,
                                     EditingList *const &editing, std::function<void(int)> fill)
{
    // `entries` is a function, not a reference to a list, so each hook asks for the list again
    // when it runs; the working copy may have been exchanged since the page was built. `editing`
    // refers to the page's own member, which is set only after the hooks are made and is read only
    // when a hook runs. It must therefore refer to something that lives as long as the hooks.
    EditingList::Hooks hooks;
    // Spaces alone count as empty, because the hooks that take the text trim it in the same way.
    hooks.inputEmpty = [field] { return field->text().trimmed().isEmpty(); };
    hooks.inputInList = [field, entries] {
        return hasLoweredEntry(entries(), cp932(field->text().trimmed()));
    };
    hooks.showEntry = [field, entries](int row) { field->setText(shown(entries()[size_t(row)])); };
    // fill() runs before the return, so the row given back refers to the rebuilt list.
    hooks.add = [field, entries, fill] {
        const int row = addLoweredEntry(entries(), cp932(field->text().trimmed()));
        fill(row);
        return row;
    };
    hooks.change = [field, entries, fill, &editing] {
        const int row =
            changeLoweredEntry(entries(), editing->currentRow(), cp932(field->text().trimmed()));
        fill(row);
        return row;
    };
    hooks.remove = [entries, fill, &editing] {
        const int row = removeEntries(entries(), editing->selectedRows());
        fill(row);
        return row;
    };
    return hooks;
}

// setModel() gives the view a new selection model, so callers must connect to selectionModel()
// only after this call, as CTargetSummary does. Cells can't be edited in place; changes go through
// the page's other controls.
QTableView *prepareTable(QWidget *page, int id, QStandardItemModel *model)
{
    auto *list = control<QTableView>(page, id);
    list->setModel(model);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->horizontalHeader()->setStretchLastSection(false);
    return list;
}

} // namespace

// --- page 0 ---------------------------------------------------------------------------------

CTargetBase::CTargetBase(CTargetSheet &sheet) : CTargetPage(sheet, TargetPage::Base)
{
    auto *list = get<QListWidget>(this, TargetBaseControl::TypeList);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *field = get<QLineEdit>(this, TargetBaseControl::Type);

    const EditingList::Hooks hooks = loweredEntryHooks(
        field, [this]() -> std::vector<RcString> & { return working().extensions; }, m_editing,
        [this](int row) { fill(row); });
    m_editing = new EditingList(list, get<QPushButton>(this, TargetBaseControl::Add),
                                get<QPushButton>(this, TargetBaseControl::Change),
                                get<QPushButton>(this, TargetBaseControl::Remove), hooks);
    m_editing->watchTyping(field);
    m_editing->refreshButtons();

    connect(get<QCheckBox>(this, TargetBaseControl::All), &QCheckBox::toggled, this,
            [this] { allToggled(); });
    auto *which = new QButtonGroup(this);
    which->addButton(get<QRadioButton>(this, TargetBaseControl::OwnSettings));
    which->addButton(get<QRadioButton>(this, TargetBaseControl::CommonSettings));
    connect(get<QRadioButton>(this, TargetBaseControl::OwnSettings), &QRadioButton::toggled, this,
            [this](bool on) {
                // A switch turns one radio button off and the other on, and both report it; only
                // the one turned on acts, so a click switches the copy once. m_filling keeps
                // showWorking() from being taken for a click.
                if (on && !m_filling)
                    switchCopy(false);
            });
    connect(get<QRadioButton>(this, TargetBaseControl::CommonSettings), &QRadioButton::toggled,
            this, [this](bool on) {
                if (on && !m_filling)
                    switchCopy(true);
            });
    connect(get<QPushButton>(this, TargetBaseControl::Register), &QPushButton::clicked, this,
            [this] { registerAsCommon(); });
    connect(get<QPushButton>(this, TargetBaseControl::CopyCommon), &QPushButton::clicked, this,
            [this] { copyCommon(); });
}

void CTargetBase::readSettings()
{
    showWorking();
}

// Puts the working copy into the controls. m_filling is on while they are set, so the radio
// buttons don't switch the copy and allToggled() doesn't change the address page while the
// controls are half filled.
void CTargetBase::showWorking()
{
    m_filling = true;
    const TargetSettings &w = working();
    get<QRadioButton>(this, w.useDefault ? TargetBaseControl::CommonSettings
                                         : TargetBaseControl::OwnSettings)
        ->setChecked(true);
    get<QCheckBox>(this, TargetBaseControl::All)->setChecked(w.all);
    get<QCheckBox>(this, TargetBaseControl::Dir)->setChecked(w.dir);
    get<QCheckBox>(this, TargetBaseControl::NoExt)->setChecked(w.noExt);
    get<QLineEdit>(this, TargetBaseControl::Type)->clear();
    fill(-1);
    m_filling = false;
    // Called by hand once m_filling is off: setChecked() reports nothing when the box already had
    // that state, and calls made during filling left the address page alone.
    allToggled();
    updateCopyButtons();
}

// The three checks as the user sees them. Until the page was shown its boxes hold no settings, so
// the checks come from the sheet's copies instead.
BaseChecks CTargetBase::shownChecks() const
{
    if (!wasShown())
        return m_sheet.copies().checks();
    return {get<QCheckBox>(this, TargetBaseControl::All)->isChecked(),
            get<QCheckBox>(this, TargetBaseControl::Dir)->isChecked(),
            get<QCheckBox>(this, TargetBaseControl::NoExt)->isChecked()};
}

// Shows the working copy's list again. The selection comes last, because refilling the list drops
// it; showWorking() passes -1, which is no row.
void CTargetBase::fill(int selectRow)
{
    fillList(get<QListWidget>(this, TargetBaseControl::TypeList), working().extensions);
    m_editing->refreshButtons();
    m_editing->selectRow(selectRow);
}

// With this box on, the other two boxes, the list and its controls are disabled, and the sheet is
// told to do without the address page. Disabled boxes keep their check marks, so turning it off
// brings the old choice back.
void CTargetBase::allToggled()
{
    const bool all = get<QCheckBox>(this, TargetBaseControl::All)->isChecked();
    get<QCheckBox>(this, TargetBaseControl::Dir)->setEnabled(!all);
    get<QCheckBox>(this, TargetBaseControl::NoExt)->setEnabled(!all);
    get<QWidget>(this, TargetBaseControl::TypeLabel)->setEnabled(!all);
    m_editing->setGroupEnabled(!all);
    if (!m_filling)
        m_sheet.showAddressPage(!all);
}

void CTargetBase::updateCopyButtons()
{
    const bool own = m_sheet.copies().commonButtonsEnabled();
    get<QPushButton>(this, TargetBaseControl::Register)->setEnabled(own);
    get<QPushButton>(this, TargetBaseControl::CopyCommon)->setEnabled(own);
}

// The checks are read before the switch, while the boxes still show the copy being left; changes
// to them exist only in the controls until they are handed over. workingReplaced() comes last,
// after the copies have switched.
void CTargetBase::switchCopy(bool common)
{
    const BaseChecks checks = shownChecks();
    if (common)
        m_sheet.copies().useCommon(checks);
    else
        m_sheet.copies().useOwn(checks);
    m_sheet.workingReplaced();
}

void CTargetBase::registerAsCommon()
{
    m_sheet.copies().registerAsCommon(shownChecks(), prompter());
    m_sheet.workingReplaced();
}

void CTargetBase::copyCommon()
{
    m_sheet.copies().copyCommon();
    m_sheet.workingReplaced();
}

bool CTargetBase::canLeave()
{
    return m_editing->confirmLeave(prompter());
}

// Only the checks are left to store: the hooks have edited the list of file types directly in the
// working copy.
void CTargetBase::store()
{
    m_sheet.copies().storeChecks(shownChecks());
}

// --- page 1 ---------------------------------------------------------------------------------

CTargetURL::CTargetURL(CTargetSheet &sheet) : CTargetPage(sheet, TargetPage::Addresses)
{
    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Server"), QStringLiteral("URL")});
    QTableView *list = prepareTable(this, ctl(TargetUrlControl::List), m_model);
    auto *combo = get<QComboBox>(this, TargetUrlControl::Server);
    auto *url = get<QLineEdit>(this, TargetUrlControl::Url);
    // Worked out once, because input() and fill() both depend on it: they must agree on whether
    // the server is chosen or fixed.
    m_columns = serverColumns(m_sheet.request().servers);

    EditingList::Hooks hooks;
    // An address needs both parts. With one server the server part is always "*", so the URL alone
    // decides.
    hooks.inputEmpty = [this] {
        const TargetAddress a = input();
        return a.server.empty() || a.pattern.empty();
    };
    hooks.inputInList = [this] { return hasTargetAddress(working().addresses, input()); };
    // Row numbers are positions in working().addresses, which holds because fill() adds one row
    // per address in the same order.
    hooks.showEntry = [this](int row) {
        const TargetAddress &a = working().addresses[size_t(row)];
        get<QComboBox>(this, TargetUrlControl::Server)->setEditText(shown(a.server));
        get<QLineEdit>(this, TargetUrlControl::Url)->setText(shown(a.pattern));
    };
    hooks.add = [this] {
        const std::optional<int> row = addTargetAddress(working().addresses, input(), prompter());
        // No row from the helper gives -1 and skips fill(), so the table, its selection and the
        // typed text are not refreshed.
        if (!row)
            return -1;
        fill(*row);
        return *row;
    };
    hooks.change = [this] {
        const std::optional<int> row =
            changeTargetAddress(working().addresses, m_editing->currentRow(), input(), prompter());
        if (!row)
            return -1;
        fill(*row);
        return *row;
    };
    hooks.remove = [this] {
        const int select = removeRows(working().addresses, m_editing->selectedRows());
        fill(select);
        return select;
    };
    m_editing = new EditingList(list, get<QPushButton>(this, TargetUrlControl::Add),
                                get<QPushButton>(this, TargetUrlControl::Change),
                                get<QPushButton>(this, TargetUrlControl::Remove), hooks);
    m_editing->watchTyping(combo);
    m_editing->watchTyping(url);
    m_editing->refreshButtons();
}

// The address as typed, without outer spaces. With one server the disabled combo box is not read
// and "*" stands for the server: a URL field holding " /docs/ " then gives "*" and "/docs/".
TargetAddress CTargetURL::input() const
{
    const auto *combo = get<QComboBox>(this, TargetUrlControl::Server);
    const RcString server =
        m_columns.several ? cp932(combo->currentText().trimmed()) : RcString("*");
    return {server, cp932(get<QLineEdit>(this, TargetUrlControl::Url)->text().trimmed())};
}

void CTargetURL::readSettings()
{
    showWorking();
}

// Sorting comes first, as fill() turns positions into rows. The combo box gets "*" before fill(),
// which keeps the text it finds; otherwise text typed for a former working copy would survive.
void CTargetURL::showWorking()
{
    sortTargetAddresses(working().addresses);
    get<QLineEdit>(this, TargetUrlControl::Url)->clear();
    get<QComboBox>(this, TargetUrlControl::Server)->setEditText(QStringLiteral("*"));
    fill(-1);
}

// Rebuilds the combo box and the table from the working copy. The server items are made anew each
// time because they are drawn from the addresses as well as the servers, so an edit can change
// them.
void CTargetURL::fill(int selectRow)
{
    auto *combo = get<QComboBox>(this, TargetUrlControl::Server);
    // Saved because clear() and addItem() change the edit text. It is put back below, so a typed
    // server survives a refill; with one server, or with no text, the box shows "*" instead.
    const QString typed = combo->currentText();
    {
        QSignalBlocker block(combo);
        combo->clear();
        for (const RcString &s : addressServerItems(m_sheet.request().servers, working().addresses))
            combo->addItem(shown(s));
        combo->setEditText(m_columns.several && !typed.isEmpty() ? typed : QStringLiteral("*"));
        combo->setEnabled(m_columns.several);
    }
    {
        // The block ends with these braces, so the selection made by selectRow() below is reported
        // again.
        QSignalBlocker block(get<QTableView>(this, TargetUrlControl::List)->selectionModel());
        m_model->setRowCount(0);
        for (const TargetAddress &a : working().addresses)
            m_model->appendRow(
                {new QStandardItem(shown(a.server)), new QStandardItem(shown(a.pattern))});
    }
    showColumns(get<QTableView>(this, TargetUrlControl::List), m_columns);
    m_editing->refreshButtons();
    m_editing->selectRow(selectRow);
}

bool CTargetURL::canLeave()
{
    return m_editing->confirmLeave(prompter());
}

// --- page 2 ---------------------------------------------------------------------------------

CTargetSummary::CTargetSummary(CTargetSheet &sheet) : CTargetPage(sheet, TargetPage::Summary)
{
    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Server"), QStringLiteral("Summary")});
    QTableView *list = prepareTable(this, ctl(TargetSummaryControl::List), m_model);
    // Delete and Enter pressed in the table arrive in eventFilter().
    list->installEventFilter(this);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateButtons(); });
    connect(list, &QTableView::doubleClicked, this, [this] { editGroup(); });
    auto button = [this](TargetSummaryControl id, void (CTargetSummary::*action)()) {
        connect(get<QPushButton>(this, id), &QPushButton::clicked, this, action);
    };
    button(TargetSummaryControl::New, &CTargetSummary::newGroup);
    button(TargetSummaryControl::Edit, &CTargetSummary::editGroup);
    button(TargetSummaryControl::Copy, &CTargetSummary::copyGroup);
    button(TargetSummaryControl::Up, &CTargetSummary::moveUp);
    button(TargetSummaryControl::Down, &CTargetSummary::moveDown);
    button(TargetSummaryControl::Remove, &CTargetSummary::removeGroups);
    updateButtons();
}

void CTargetSummary::readSettings()
{
    showWorking();
}

void CTargetSummary::showWorking()
{
    fill(-1);
}

// Rebuilds the table and selects one row. With signals off, the passing states of the rebuild
// don't reach updateButtons(), which runs once at the end. A row outside the table, such as -1
// from showWorking(), leaves nothing selected.
void CTargetSummary::fill(int selectRow)
{
    auto *list = get<QTableView>(this, TargetSummaryControl::List);
    {
        QSignalBlocker block(list->selectionModel());
        m_model->setRowCount(0);
        for (const SummaryGroup &g : working().groups)
            m_model->appendRow(
                {new QStandardItem(shown(g.server)), new QStandardItem(shown(g.name))});
        showColumns(list, serverColumns(m_sheet.request().servers));
        list->selectionModel()->clearSelection();
        if (selectRow >= 0 && selectRow < m_model->rowCount()) {
            const QModelIndex index = m_model->index(selectRow, 0);
            list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
            list->scrollTo(index);
        }
    }
    updateButtons();
}

// Sorted, because the selection model promises no row order, while groupButtons() and
// removeGroups() are given the rows in ascending order.
std::vector<int> CTargetSummary::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &i :
         get<QTableView>(this, TargetSummaryControl::List)->selectionModel()->selectedRows())
        rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CTargetSummary::updateButtons()
{
    const GroupButtons b = groupButtons(working().groups.size(), selectedRows());
    get<QPushButton>(this, TargetSummaryControl::Edit)->setEnabled(b.edit);
    get<QPushButton>(this, TargetSummaryControl::Copy)->setEnabled(b.copy);
    get<QPushButton>(this, TargetSummaryControl::Up)->setEnabled(b.up);
    get<QPushButton>(this, TargetSummaryControl::Down)->setEnabled(b.down);
    get<QPushButton>(this, TargetSummaryControl::Remove)->setEnabled(b.remove);
}

// Adds a group and selects it, without opening the editor. The helper's return value is the row
// that fill() selects, as in the copy and move methods.
void CTargetSummary::newGroup()
{
    fill(addNewGroup(working().groups));
}

// Also reached by double click and Enter, which don't depend on the Edit button being enabled, so
// the selection is checked again. Without a groupEditor nothing happens; when the editor returns
// nothing, the group and the selection stay untouched.
void CTargetSummary::editGroup()
{
    const std::vector<int> rows = selectedRows();
    if (rows.size() != 1 || !m_sheet.groupEditor)
        return;
    const size_t row = size_t(rows[0]);
    std::optional<SummaryGroup> edited =
        m_sheet.groupEditor(window(), working().groups[row], m_sheet.request().servers);
    if (!edited)
        return;
    working().groups[row] = std::move(*edited);
    fill(int(row));
}

void CTargetSummary::copyGroup()
{
    const std::vector<int> rows = selectedRows();
    // bv:: is needed: inside the class the plain name means this method.
    if (rows.size() == 1)
        fill(bv::copyGroup(working().groups, rows[0]));
}

// Needs exactly one selected group. fill() selects the row the helper returns, since the rebuild
// has cleared the selection.
void CTargetSummary::moveUp()
{
    const std::vector<int> rows = selectedRows();
    if (rows.size() == 1)
        fill(moveGroupUp(working().groups, rows[0]));
}

void CTargetSummary::moveDown()
{
    const std::vector<int> rows = selectedRows();
    if (rows.size() == 1)
        fill(moveGroupDown(working().groups, rows[0]));
}

// Takes one or more rows. The Delete key calls it without the button, so an empty selection is
// possible here and is ignored.
void CTargetSummary::removeGroups()
{
    const std::vector<int> rows = selectedRows();
    if (!rows.empty())
        fill(bv::removeGroups(working().groups, rows));
}

// Sees the table's keys before the table does. Returning true ends the event there, so the key
// reaches neither the table nor the dialog.
bool CTargetSummary::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        watched == get<QTableView>(this, TargetSummaryControl::List)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete) {
            removeGroups();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter edits the one selected group and never closes the sheet.
            if (selectedRows().size() == 1)
                editGroup();
            // Consumed for none or several selected groups as well; otherwise the key could go on
            // to the dialog, where Enter presses the default button, OK.
            return true;
        }
    }
    return CTargetPage::eventFilter(watched, event);
}

// --- page 3 ---------------------------------------------------------------------------------

CTargetDomain::CTargetDomain(CTargetSheet &sheet) : CTargetPage(sheet, TargetPage::Domains)
{
    auto *list = get<QListWidget>(this, TargetDomainControl::List);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *field = get<QLineEdit>(this, TargetDomainControl::Domain);

    const EditingList::Hooks hooks = loweredEntryHooks(
        field, [this]() -> std::vector<RcString> & { return working().domains; }, m_editing,
        [this](int row) { fill(row); });
    m_editing = new EditingList(list, get<QPushButton>(this, TargetDomainControl::Add),
                                get<QPushButton>(this, TargetDomainControl::Change),
                                get<QPushButton>(this, TargetDomainControl::Remove), hooks);
    m_editing->watchTyping(field);
    m_editing->refreshButtons();
}

void CTargetDomain::readSettings()
{
    showWorking();
}

void CTargetDomain::showWorking()
{
    get<QLineEdit>(this, TargetDomainControl::Domain)->clear();
    fill(-1);
}

void CTargetDomain::fill(int selectRow)
{
    fillList(get<QListWidget>(this, TargetDomainControl::List), working().domains);
    m_editing->refreshButtons();
    m_editing->selectRow(selectRow);
}

bool CTargetDomain::canLeave()
{
    return m_editing->confirmLeave(prompter());
}

// The hooks have changed the domains directly in the working copy; rebuildSets() runs once here on
// OK rather than after each edit.
void CTargetDomain::store()
{
    working().rebuildSets();
}

// --- page 4 ---------------------------------------------------------------------------------

namespace {

// Both arrays and TotalPageValues::names go by the same index. The peek name must stay last:
// updateEnabling() treats indexes 0 to 2 as a group and 3 on its own.
constexpr TargetTotalControl kNameFields[4] = {
    TargetTotalControl::AccessName, TargetTotalControl::TransferName,
    TargetTotalControl::SessionName, TargetTotalControl::PeekName};
constexpr TargetTotalControl kNameLabels[4] = {
    TargetTotalControl::AccessLabel, TargetTotalControl::TransferLabel,
    TargetTotalControl::SessionLabel, TargetTotalControl::PeekLabel};

} // namespace

CTargetTotal::CTargetTotal(CTargetSheet &sheet) : CTargetPage(sheet, TargetPage::Total)
{
    connect(get<QCheckBox>(this, TargetTotalControl::Total), &QCheckBox::toggled, this,
            [this] { updateEnabling(); });
    connect(get<QCheckBox>(this, TargetTotalControl::Peek), &QCheckBox::toggled, this,
            [this] { updateEnabling(); });
}

void CTargetTotal::readSettings()
{
    const TotalPageValues v = TotalPageValues::read(m_sheet.settings());
    get<QCheckBox>(this, TargetTotalControl::Total)->setChecked(v.total);
    get<QCheckBox>(this, TargetTotalControl::Peek)->setChecked(v.peek);
    for (int i = 0; i < 4; ++i)
        get<QLineEdit>(this, kNameFields[i])->setText(shown(v.names[size_t(i)]));
    // Called by hand because setChecked() emits toggled only on a change; settings equal to the
    // boxes' first state would leave the enabling unset.
    updateEnabling();
}

// Enabling depends on both boxes together. Disabling clears nothing: a disabled box or field keeps
// its value, and store() saves it.
void CTargetTotal::updateEnabling()
{
    const TotalPageEnabling e =
        totalPageEnabling(get<QCheckBox>(this, TargetTotalControl::Total)->isChecked(),
                          get<QCheckBox>(this, TargetTotalControl::Peek)->isChecked());
    get<QCheckBox>(this, TargetTotalControl::Peek)->setEnabled(e.peek);
    get<QWidget>(this, TargetTotalControl::NamesLabel)->setEnabled(e.names);
    for (int i = 0; i < 3; ++i) {
        get<QWidget>(this, kNameFields[i])->setEnabled(e.names);
        get<QWidget>(this, kNameLabels[i])->setEnabled(e.names);
    }
    get<QWidget>(this, kNameFields[3])->setEnabled(e.peekName);
    get<QWidget>(this, kNameLabels[3])->setEnabled(e.peekName);
}

void CTargetTotal::store()
{
    TotalPageValues v;
    v.total = get<QCheckBox>(this, TargetTotalControl::Total)->isChecked();
    v.peek = get<QCheckBox>(this, TargetTotalControl::Peek)->isChecked();
    // The names are taken as typed, outer spaces included, unlike the entries of the list pages.
    for (int i = 0; i < 4; ++i)
        v.names[size_t(i)] = cp932(get<QLineEdit>(this, kNameFields[i])->text());
    // Named so that it lives until the end of the method and spans the write; an unnamed temporary
    // would be gone before it.
    auto batch = m_sheet.settings().batch();
    v.write(m_sheet.settings());
}

// --- page 5 ---------------------------------------------------------------------------------

CTargetFilter::CTargetFilter(CTargetSheet &sheet) : CTargetPage(sheet, TargetPage::Filter) {}

void CTargetFilter::readSettings()
{
    const FilterLists lists = readFilterLists(m_sheet.settings());
    get<QLineEdit>(this, TargetFilterControl::Methods)->setText(shown(methodFilterText(lists)));
    get<QLineEdit>(this, TargetFilterControl::Statuses)->setText(shown(statusFilterText(lists)));
}

void CTargetFilter::store()
{
    // Held across both writes, so the two filters fall into one batch.
    auto batch = m_sheet.settings().batch();
    writeMethodFilter(
        m_sheet.settings(),
        parseMethodFilter(cp932(get<QLineEdit>(this, TargetFilterControl::Methods)->text())));
    writeStatusFilter(
        m_sheet.settings(),
        parseStatusFilter(cp932(get<QLineEdit>(this, TargetFilterControl::Statuses)->text())));
}

// --- page 6 ---------------------------------------------------------------------------------

namespace {

// Checking one of two check boxes unchecks the other.
void makeExclusive(QCheckBox *a, QCheckBox *b)
{
    // The mutual calls end at once: checking a unchecks b, b reports false, and its handler does
    // nothing for false. Both boxes may be off, so the pair has three states.
    QObject::connect(a, &QCheckBox::toggled, b, [b](bool on) {
        if (on)
            b->setChecked(false);
    });
    QObject::connect(b, &QCheckBox::toggled, a, [a](bool on) {
        if (on)
            a->setChecked(false);
    });
}

// Item i stands for level first + i. From 0 there are nine items and level 4 is item 4; from 1
// there are eight and level 4 is item 3.
void fillLevels(QComboBox *box, int first)
{
    for (int level = first; level <= 8; ++level)
        box->addItem(QString::number(level));
}

} // namespace

CTargetEtc::CTargetEtc(CTargetSheet &sheet) : CTargetPage(sheet, TargetPage::Etc)
{
    fillLevels(get<QComboBox>(this, TargetEtcControl::TargetDirectoryLevel), 0);
    fillLevels(get<QComboBox>(this, TargetEtcControl::DetailDirectoryLevel), 0);
    // Starts at 1, so the item is one below the level: readSettings() shows level 3 as item 2, and
    // store() adds the 1 again.
    fillLevels(get<QComboBox>(this, TargetEtcControl::DetailDomainLevel), 1);
    makeExclusive(get<QCheckBox>(this, TargetEtcControl::OmitSearch),
                  get<QCheckBox>(this, TargetEtcControl::OmitNonSearch));
    makeExclusive(get<QCheckBox>(this, TargetEtcControl::GatherSearch),
                  get<QCheckBox>(this, TargetEtcControl::GatherNonSearch));
}

void CTargetEtc::readSettings()
{
    const EtcPageValues v = EtcPageValues::read(m_sheet.settings());
    get<QComboBox>(this, TargetEtcControl::TargetDirectoryLevel)
        ->setCurrentIndex(v.targetDirectoryLevel);
    get<QComboBox>(this, TargetEtcControl::DetailDirectoryLevel)
        ->setCurrentIndex(v.detailDirectoryLevel);
    get<QComboBox>(this, TargetEtcControl::DetailDomainLevel)
        ->setCurrentIndex(v.detailDomainLevel - 1);
    get<QCheckBox>(this, TargetEtcControl::OmitRequestQuery)->setChecked(v.omitRequestQuery);
    get<QCheckBox>(this, TargetEtcControl::OmitRefererQuery)->setChecked(v.omitRefererQuery);
    get<QCheckBox>(this, TargetEtcControl::OmitLocal)->setChecked(v.omitLocal);
    // One number covers the pair: 1 checks the first box, 2 the second, and other values leave
    // both unchecked.
    get<QCheckBox>(this, TargetEtcControl::OmitSearch)->setChecked(v.omitReferer == 1);
    get<QCheckBox>(this, TargetEtcControl::OmitNonSearch)->setChecked(v.omitReferer == 2);
    get<QCheckBox>(this, TargetEtcControl::GatherLocal)->setChecked(v.gatherLocal);
    get<QCheckBox>(this, TargetEtcControl::GatherSearch)->setChecked(v.gatherReferer == 1);
    get<QCheckBox>(this, TargetEtcControl::GatherNonSearch)->setChecked(v.gatherReferer == 2);
    get<QCheckBox>(this, TargetEtcControl::CaseKeyword)->setChecked(v.caseKeyword);
    get<QCheckBox>(this, TargetEtcControl::SplitKeyword)->setChecked(v.splitKeyword);
}

// Collects the controls into one value before writing. Levels come from item positions, not from
// the items' text, so they depend on the ranges given in the constructor.
void CTargetEtc::store()
{
    auto checked = [this](TargetEtcControl id) { return get<QCheckBox>(this, id)->isChecked(); };
    EtcPageValues v;
    v.targetDirectoryLevel =
        get<QComboBox>(this, TargetEtcControl::TargetDirectoryLevel)->currentIndex();
    v.detailDirectoryLevel =
        get<QComboBox>(this, TargetEtcControl::DetailDirectoryLevel)->currentIndex();
    v.detailDomainLevel =
        get<QComboBox>(this, TargetEtcControl::DetailDomainLevel)->currentIndex() + 1;
    v.omitRequestQuery = checked(TargetEtcControl::OmitRequestQuery);
    v.omitRefererQuery = checked(TargetEtcControl::OmitRefererQuery);
    v.omitLocal = checked(TargetEtcControl::OmitLocal);
    v.omitReferer = exclusiveChoice(checked(TargetEtcControl::OmitSearch),
                                    checked(TargetEtcControl::OmitNonSearch));
    v.gatherLocal = checked(TargetEtcControl::GatherLocal);
    v.gatherReferer = exclusiveChoice(checked(TargetEtcControl::GatherSearch),
                                      checked(TargetEtcControl::GatherNonSearch));
    v.caseKeyword = checked(TargetEtcControl::CaseKeyword);
    v.splitKeyword = checked(TargetEtcControl::SplitKeyword);
    v.write(m_sheet.settings());
}

} // namespace bv
