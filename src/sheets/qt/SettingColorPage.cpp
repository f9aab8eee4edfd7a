// Page 3 of the viewer settings sheet: the colours of the lists.

#include "lists/qt/SystemColors.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/QtText.h"
#include "settings/ProfileFile.h"
#include "sheets/SettingDialogs.h"
#include "sheets/qt/SettingPages.h"
#include "sheets/qt/SettingSheet.h"
#include "sheets/qt/SheetWidgets.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace bv {

namespace {

template <typename T> T *get(const QWidget *page, ColorControl c)
{
    return control<T>(page, ctl(c));
}

// Packs the colour with red in the lowest byte, the order in which the colour chooser gets it. Red
// 255, green 128, blue 0 gives 0xFF | 0x8000 = 0x0080FF. Alpha is dropped.
uint32_t rgbValue(const QColor &c)
{
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

} // namespace

// Only builds and wires the controls; m_page is made by readSettings, which must run before a
// handler here or fill() can use it. Handlers that alter colours change m_page first and then call
// fill(), so the table is a view of m_page and holds no state of its own except the selection.
CSettingColor::CSettingColor(CSettingSheet &sheet)
    : CSheetPage(settingPageTemplate(174)), m_sheet(sheet)
{
    auto *target = get<QComboBox>(this, ColorControl::Target);
    // The item index is cast straight to ColorTarget below, so the order of these texts must match
    // the values of that enum.
    target->addItems({QString::fromUtf8("詳細ログの表示色"), QString::fromUtf8("ホスト名の表示色"),
                      QString::fromUtf8("統計ヒストグラムの表示色")});
    auto *list = get<QTableView>(this, ColorControl::List);
    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Status"), QString::fromUtf8("色"), QString::fromUtf8("色コード")});
    list->setModel(m_model);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setColumnWidth(0, 200);
    list->setColumnWidth(1, 40);
    list->setColumnWidth(2, 60);
    // The view gets its selection model from setModel, so this connection has to come after it.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateButtons(); });
    connect(list, &QTableView::doubleClicked, this, [this] { chooseColor(); });
    // activated comes only from a choice by the user, so the setCurrentIndex in readSettings does
    // not run this handler.
    connect(target, &QComboBox::activated, this, [this](int index) {
        m_page->setTarget(ColorTarget(index));
        fill();
    });
    connect(get<QPushButton>(this, ColorControl::Change), &QPushButton::clicked, this,
            [this] { chooseColor(); });
    connect(get<QPushButton>(this, ColorControl::Standard), &QPushButton::clicked, this, [this] {
        const std::vector<size_t> rows = selectedRows();
        m_page->setStandard(rows);
        fill();
    });
    connect(get<QPushButton>(this, ColorControl::Reset), &QPushButton::clicked, this, [this] {
        m_page->resetTarget();
        fill();
    });
    connect(get<QPushButton>(this, ColorControl::ResetAll), &QPushButton::clicked, this, [this] {
        m_page->resetAll();
        fill();
    });
}

void CSettingColor::readSettings()
{
    const ProfileFile *statistics = m_sheet.context().statisticsSettings;
    // The statistics settings may be absent. Then each status gets an empty text and the list of
    // codes stays empty.
    auto responseText = [statistics](int32_t status) {
        return statistics ? statistics->getString(settings::stats::ResponseCodeSection,
                                                  RcString::fromInt(status).view())
                          : RcString();
    };
    std::vector<int32_t> codes;
    if (statistics)
        codes = responseCodesWithText(*statistics);
    // Each read builds a new ColorPage, so colours changed but not stored are dropped. It has to
    // exist before fill().
    m_page = std::make_unique<ColorPage>(listColors(), responseText, codes);
    get<QComboBox>(this, ColorControl::Target)->setCurrentIndex(int(m_page->target()));
    fill();
}

// Rebuilds the table from m_page and selects the same row numbers again. Row n of the table is
// element n of m_page->rows(), which lets the selection serve as an index into it.
void CSettingColor::fill()
{
    // Read before the rows go, because emptying the model also empties the selection.
    const std::vector<size_t> keep = selectedRows();
    m_model->setRowCount(0);
    for (const ColorRow &row : m_page->rows()) {
        auto *swatch = new QStandardItem;
        // The swatch shows the colour as resolved against the current palette, while the code text
        // is made from the stored value itself.
        const QColor color = resolveColor(row.color, palette());
        swatch->setData(color, Qt::DecorationRole);
        const QString code = shown(colorCodeText(row.color));
        // The swatch cell has no text, so the code is given to screen readers and as a tool tip.
        swatch->setData(code, Qt::AccessibleTextRole);
        swatch->setToolTip(code);
        m_model->appendRow({new QStandardItem(shown(row.label)), swatch, new QStandardItem(code)});
    }
    auto *list = get<QTableView>(this, ColorControl::List);
    // After a change of target the new list may be shorter: with rows 2 and 9 kept and 6 rows now
    // present, only row 2 is selected again. Select without Clear lets the rows add up.
    for (size_t row : keep)
        if (int(row) < m_model->rowCount())
            list->selectionModel()->select(m_model->index(int(row), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    get<QLabel>(this, ColorControl::Note)->setText(toQt(m_page->note()));
    // Called directly, because a fill that selects nothing may send no selection signal.
    updateButtons();
}

std::vector<size_t> CSettingColor::selectedRows() const
{
    std::vector<size_t> rows;
    auto *list = get<QTableView>(this, ColorControl::List);
    for (const QModelIndex &index : list->selectionModel()->selectedRows())
        rows.push_back(size_t(index.row()));
    // The selection model promises no order. Sorting makes the first element the topmost row,
    // which chooseColor relies on.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CSettingColor::updateButtons()
{
    const bool any = !selectedRows().empty();
    get<QPushButton>(this, ColorControl::Change)->setEnabled(any);
    get<QPushButton>(this, ColorControl::Standard)->setEnabled(any);
}

// Starts the chooser with the colour of the topmost selected row and gives the answer to all
// selected rows.
void CSettingColor::chooseColor()
{
    const std::vector<size_t> rows = selectedRows();
    if (rows.empty())
        return;
    const QColor initial = resolveColor(m_page->rows()[rows.front()].color, palette());
    const auto chosen = UiServices::instance().chooseColor(window(), rgbValue(initial));
    if (!chosen)
        return;
    // Keeps the three colour bytes: 0x010080FF becomes 0x0080FF.
    m_page->setColor(rows, ColorValue(*chosen & 0xFFFFFF));
    fill();
}

// Without a change nothing is written and no repaint is asked for.
void CSettingColor::store()
{
    if (!m_page->changed())
        return;
    ListColors::apply(m_page->confirmed(), m_sheet.settings());
    SettingsReport repaint;
    repaint.repaintLists = true;
    m_sheet.addReport(repaint);
}

} // namespace bv
