/*
 * Runs a tabbed settings dialog whose pages load late and save together. start() picks the first
 * tab and prepares its page; after that tabChanged() handles a switch by asking the page being
 * left, then preparing the new one. accept() asks the current page once more, stores the pages
 * that were shown and lets the subclass finish in confirmed(). m_current is the sheet's own record
 * of the tab, needed because QTabWidget reports a change only after it happened. m_reverting marks
 * tab changes made by the code itself, which tabChanged() must ignore.
 */
#include "sheets/qt/SettingsSheet.h"

#include "platform/qt/DialogBuilder.h"
#include "sheets/SettingDialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace bv {

namespace {

std::function<void(QWidget *)> &helpHandler()
{
    static std::function<void(QWidget *)> handler;
    return handler;
}

// The last widget of a page that the Tab key stops at, in the focus chain's order.
QWidget *lastTabStop(QWidget *page)
{
    QWidget *last = nullptr;
    // The focus chain is a ring, so the walk ends at the first widget outside the page or back at
    // the page itself. The result is null when nothing on the page takes Tab.
    for (QWidget *w = page->nextInFocusChain(); w != page && page->isAncestorOf(w);
         w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            last = w;
    return last;
}

} // namespace

CSheetPage::CSheetPage(const DialogTemplate &dialog, QWidget *parent)
    : QWidget(parent), m_prompter(this)
{
    buildDialog(this, dialog);
    setObjectName(QString::number(dialog.id));
    setMinimumSize(dialog.width, dialog.height);
    setWindowTitle(QString());
    setAccessibleName(QString::fromUtf8(dialog.caption));
    // Buttons of a page never take Enter from the sheet's default button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
}

void CSheetPage::prepare()
{
    if (m_shown)
        return;
    m_shown = true;
    readSettings();
}

// Walks up the parents, because the tab widget puts its own widgets between page and sheet. Null
// while the page is in no sheet.
CSettingsSheetBase *CSheetPage::sheet() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *s = qobject_cast<CSettingsSheetBase *>(w))
            return s;
    return nullptr;
}

// The page memory is kept by reference and must outlive the sheet.
CSettingsSheetBase::CSettingsSheetBase(QWidget *owner, const QString &caption,
                                       SheetPageMemory &memory)
    : QDialog(owner), m_memory(memory)
{
    setFont(dialogFont(font()));
    setWindowTitle(caption);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QString::number(ctl(SheetControl::Pages)));
    // Every tab stays visible: the sheet is as wide as its tab row.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->tabBar()->setExpanding(false);

    auto *ok = m_ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(ctl(SheetControl::Ok)));
    ok->setDefault(true);
    auto *cancel = m_cancel = new QPushButton(QString::fromUtf8("キャンセル"), this);
    cancel->setObjectName(QString::number(ctl(SheetControl::Cancel)));
    cancel->setAutoDefault(false);
    auto *help = m_help = new QPushButton(QString::fromUtf8("情報"), this);
    help->setObjectName(QString::number(ctl(SheetControl::Help)));
    help->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CSettingsSheetBase::accept);
    connect(cancel, &QPushButton::clicked, this, &CSettingsSheetBase::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        if (helpHandler())
            helpHandler()(this);
    });
    // F1 is the help key, as in the viewer.
    auto *helpKey = new QShortcut(QKeySequence::HelpContents, this);
    connect(helpKey, &QShortcut::activated, help, &QPushButton::click);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CSettingsSheetBase::tabChanged);
}

CSettingsSheetBase::~CSettingsSheetBase() = default;

void CSettingsSheetBase::setHelpHandler(std::function<void(QWidget *)> handler)
{
    helpHandler() = std::move(handler);
}

void CSettingsSheetBase::addPage(CSheetPage *page, const QString &caption)
{
    insertPage(int(m_pages.size()), page, caption);
}

void CSettingsSheetBase::insertPage(int index, CSheetPage *page, const QString &caption)
{
    // Clamped before use, so m_pages and the tabs take the page at the same place; page(index)
    // relies on equal positions.
    index = std::clamp(index, 0, int(m_pages.size()));
    m_pages.insert(m_pages.begin() + index, page);
    page->setAccessibleName(caption); // two pages may share a template
    const bool was = m_reverting;
    m_reverting = true; // inserting may move the current tab; that is no user's change
    m_tabs->insertTab(index, page, caption);
    m_reverting = was;
    // The page joined the focus chain at its end; Tab goes from it to the buttons, then to the
    // tabs above it.
    if (QWidget *last = lastTabStop(page)) {
        QWidget::setTabOrder(last, m_ok);
        QWidget::setTabOrder(m_ok, m_cancel);
        QWidget::setTabOrder(m_cancel, m_help);
    }
    // Inserting before the current tab shifts it: with tab 2 current, a page put at 1 makes it tab
    // 3.
    m_current = m_tabs->currentIndex();
}

void CSettingsSheetBase::removePage(CSheetPage *page)
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    if (it == m_pages.end())
        return;
    const int index = int(it - m_pages.begin());
    // Once out of m_pages, the page is no longer stored on OK. Its widget is hidden below, not
    // deleted.
    m_pages.erase(it);
    const bool was = m_reverting;
    m_reverting = true;
    m_tabs->removeTab(index);
    m_reverting = was;
    page->hide();
    m_current = m_tabs->currentIndex();
    // Another tab may have become current without passing through tabChanged(), so its page is
    // prepared here.
    if (CSheetPage *shown = this->page(m_current))
        shown->prepare();
}

int CSettingsSheetBase::pageCount() const
{
    return int(m_pages.size());
}

CSheetPage *CSettingsSheetBase::page(int index) const
{
    return index >= 0 && index < int(m_pages.size()) ? m_pages[size_t(index)] : nullptr;
}

int CSettingsSheetBase::currentPage() const
{
    return m_current;
}

bool CSettingsSheetBase::showPage(int index)
{
    if (index == m_current || !page(index))
        return index == m_current;
    m_tabs->setCurrentIndex(index);
    // setCurrentIndex() runs tabChanged() before it returns; after a refusal m_current still holds
    // the old page.
    return m_current == index;
}

void CSettingsSheetBase::tabChanged(int index)
{
    if (m_reverting)
        return;
    CSheetPage *leaving = page(m_current);
    // The tab widget has already switched, so a refusal is undone by switching back, with
    // m_reverting on so that the way back asks nothing.
    if (leaving && index != m_current && !leaving->canLeave()) {
        m_reverting = true;
        m_tabs->setCurrentIndex(m_current);
        m_reverting = false;
        return;
    }
    m_current = index;
    if (CSheetPage *shown = page(index)) {
        shown->prepare();
        m_memory.shown(index);
    }
}

void CSettingsSheetBase::start(int startPage)
{
    const int first = m_memory.startPage(startPage, pageCount());
    m_reverting = true;
    m_tabs->setCurrentIndex(first);
    m_reverting = false;
    m_current = first;
    // tabChanged() was muted, and it is not called at all when this tab was already current, so
    // the page is prepared by hand.
    if (CSheetPage *shown = page(first))
        shown->prepare();
    m_memory.shown(first);
}

int CSettingsSheetBase::run(int startPage)
{
    start(startPage);
    return exec();
}

void CSettingsSheetBase::accept()
{
    // Only the current page is asked: the others were asked when a tab change left them.
    if (CSheetPage *current = page(m_current); current && !current->canLeave())
        return;
    // The controls of a page that was not shown were never filled from the settings, so storing
    // them could overwrite settings with empty values.
    for (CSheetPage *p : m_pages)
        if (p->wasShown())
            p->store();
    confirmed();
    QDialog::accept();
}

} // namespace bv
