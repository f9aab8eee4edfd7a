// Page 2 of the viewer settings sheet: the addresses and host names counted as private.

#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "sheets/SettingDialogs.h"
#include "sheets/qt/EditingList.h"
#include "sheets/qt/SettingPages.h"
#include "sheets/qt/SettingSheet.h"
#include "sheets/qt/SheetWidgets.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace bv {

namespace {

template <typename T> T *get(const QWidget *page, LocalControl c)
{
    return control<T>(page, ctl(c));
}

} // namespace

// EditingList drives the add, change and remove buttons and reaches the data through the hooks set
// here. The hooks change m_page and call fill(); add and change return the row to select, or -1
// for none. m_page does not exist until readSettings has run.
CSettingLocal::CSettingLocal(CSettingSheet &sheet)
    : CSheetPage(settingPageTemplate(144)), m_sheet(sheet)
{
    auto *addressField = get<QLineEdit>(this, LocalControl::Address);
    auto *maskField = get<QLineEdit>(this, LocalControl::Mask);
    prepareAddressField(addressField);
    prepareAddressField(maskField);
    auto *list = get<QTableView>(this, LocalControl::List);
    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels({QString::fromUtf8("IP アドレス"),
                                        QString::fromUtf8("ネットマスク"),
                                        QString::fromUtf8("（ホスト名）")});
    list->setModel(m_model);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setColumnWidth(0, 100);
    list->setColumnWidth(1, 100);
    list->setColumnWidth(2, 110);

    EditingList::Hooks hooks;
    // Input counts as empty when either field gives no value. The test is for presence, so an
    // address whose value is 0 is still input.
    hooks.inputEmpty = [this] {
        return !fieldAddress(ctl(LocalControl::Address)) || !fieldAddress(ctl(LocalControl::Mask));
    };
    // Reads both optionals without a check, so it may be asked only when inputEmpty is false. With
    // no page loaded it answers true, as if there were nothing to add.
    hooks.inputInList = [this] {
        return !m_page || !m_page->canAddNetwork(*fieldAddress(ctl(LocalControl::Address)),
                                                 *fieldAddress(ctl(LocalControl::Mask)));
    };
    hooks.showEntry = [this](int row) { showEntry(row); };
    hooks.add = [this] {
        const auto at = m_page->putNetwork(prompter(), *fieldAddress(ctl(LocalControl::Address)),
                                           *fieldAddress(ctl(LocalControl::Mask)));
        if (at)
            fill(int(*at));
        return at ? int(*at) : -1;
    };
    // Change has two meanings. On a host name row it opens the editor and returns -1, because
    // editName does its own fill and selection. On a network row the fields replace the entry at
    // that row.
    hooks.change = [this] {
        const int row = m_editing->currentRow();
        if (row < 0)
            return -1;
        if (nameSelected()) {
            editName();
            return -1;
        }
        // The row passed last makes this a replacement; the add hook calls putNetwork without it.
        const auto at = m_page->putNetwork(prompter(), *fieldAddress(ctl(LocalControl::Address)),
                                           *fieldAddress(ctl(LocalControl::Mask)), size_t(row));
        if (at)
            fill(int(*at));
        return at ? int(*at) : -1;
    };
    // Row numbers are collected before the removal, since fill() empties the table. The row to
    // select next comes from m_page.
    hooks.remove = [this] {
        std::vector<size_t> rows;
        for (int row : m_editing->selectedRows())
            rows.push_back(size_t(row));
        const int next = m_page->remove(rows);
        fill(-1);
        return next;
    };
    hooks.buttonsChanged = [this] {
        auto *change = get<QPushButton>(this, LocalControl::Change);
        const bool name = nameSelected();
        setCaption(change, name ? QString::fromUtf8("編集") : QString::fromUtf8("変更"));
        // A host name row does not use the address fields, so the button depends on the selection
        // alone here and not on what was typed.
        if (name)
            change->setEnabled(m_editing->selectedRows().size() == 1);
        const bool fields = !name;
        get<QLineEdit>(this, LocalControl::Address)->setEnabled(fields);
        get<QLineEdit>(this, LocalControl::Mask)->setEnabled(fields);
    };
    m_editing = new EditingList(list, get<QPushButton>(this, LocalControl::Add),
                                get<QPushButton>(this, LocalControl::Change),
                                get<QPushButton>(this, LocalControl::Remove), hooks);
    m_editing->watchTyping(addressField);
    m_editing->watchTyping(maskField);
    connect(get<QPushButton>(this, LocalControl::Tidy), &QPushButton::clicked, this, [this] {
        m_page->tidy();
        fill(-1);
    });
    connect(get<QPushButton>(this, LocalControl::AddName), &QPushButton::clicked, this,
            [this] { addName(); });
    // A double click on a network row does nothing here.
    connect(list, &QTableView::doubleClicked, this, [this] {
        if (nameSelected())
            editName();
    });
}

std::optional<uint32_t> CSettingLocal::fieldAddress(int controlId) const
{
    return addressFieldValue(control<QLineEdit>(this, controlId));
}

// True when exactly one row is selected and it holds a host name. The null checks cover calls made
// before the page is set up. The range check matters because m_page changes before the table does:
// after the last of 5 entries is removed, row 4 can still be selected while only 4 entries are
// left.
bool CSettingLocal::nameSelected() const
{
    if (!m_page || !m_editing)
        return false;
    const std::vector<int> rows = m_editing->selectedRows();
    return rows.size() == 1 && size_t(rows.front()) < m_page->entries().size() &&
           !m_page->entries()[size_t(rows.front())].isNetwork();
}

void CSettingLocal::readSettings()
{
    m_page = std::make_unique<PrivateListPage>(PrivateListPage::read(m_sheet.settings()));
    setAddressField(get<QLineEdit>(this, LocalControl::Mask), 0xFFFFFFFFu);
    fill(-1);
}

// Redraws the table so that row n is entry n of m_page, then selects selectRow; callers pass -1
// when no row is to be selected. Every change to m_page must be followed by this, as rows are used
// as indices into entries().
void CSettingLocal::fill(int selectRow)
{
    m_model->setRowCount(0);
    for (const PrivateEntry &entry : m_page->entries()) {
        QList<QStandardItem *> row;
        for (const RcString &text : privateEntryColumns(entry))
            row.push_back(new QStandardItem(shown(text)));
        m_model->appendRow(row);
    }
    m_editing->refreshButtons();
    m_editing->selectRow(selectRow);
    // Refreshed a second time because the buttons depend on the selection that selectRow has just
    // made.
    m_editing->refreshButtons();
}

// The row must be a valid index. A host name entry has no address to show, so the fields keep what
// they held.
void CSettingLocal::showEntry(int row)
{
    const PrivateEntry &entry = m_page->entries()[size_t(row)];
    if (!entry.isNetwork())
        return;
    setAddressField(get<QLineEdit>(this, LocalControl::Address), entry.address);
    setAddressField(get<QLineEdit>(this, LocalControl::Mask), entry.mask);
}

// Edits the current entry in the dialog for host names. Nothing changes when the dialog gives no
// text or putName takes none; otherwise the entry is replaced at its row and the row that putName
// returns is selected.
void CSettingLocal::editName()
{
    const int row = m_editing->currentRow();
    if (row < 0)
        return;
    const RcString old = m_page->entries()[size_t(row)].name;
    const auto text = m_sheet.localDomainEditor(window(), old);
    if (!text)
        return;
    if (const auto at = m_page->putName(*text, size_t(row)))
        fill(int(*at));
}

void CSettingLocal::addName()
{
    const auto text = m_sheet.localDomainEditor(window(), RcString());
    if (!text)
        return;
    // Called without a row, putName adds an entry instead of replacing one.
    if (const auto at = m_page->putName(*text))
        fill(int(*at));
}

bool CSettingLocal::canLeave()
{
    return m_editing->confirmLeave(prompter());
}

// Writes the list whether or not it was changed; what the sheet is told comes from
// m_page->report().
void CSettingLocal::store()
{
    m_page->write(m_sheet.settings());
    m_sheet.addReport(m_page->report());
}

} // namespace bv
