/*
 * Builds the statistics settings sheet, runs it and hands back its result. The constructor creates
 * all seven pages but leaves page 1 out of the tabs while the working copy takes every access, so
 * tab positions and page numbers can differ; tabOf() and pageAt() translate between them. open()
 * picks the tab, runs the loop and remembers the page, and result() is read after that. When page
 * 0 replaces the working copy, workingReplaced() refreshes the pages and then the tabs.
 */
#include "sheets/qt/TargetSheet.h"

#include "platform/qt/QtText.h"
#include "settings/ProfileFile.h"
#include "sheets/qt/EditSummaryGroup.h"
#include "sheets/qt/TargetPages.h"

namespace bv {

namespace {

// The base's own memory holds tab positions; the sheet keeps page numbers itself because
// page 1 may be missing.
SheetPageMemory &tabMemory()
{
    // Function-local static: one memory serves every sheet of the run and outlives each of them,
    // as the base needs it for its whole life.
    static SheetPageMemory memory;
    return memory;
}

QString sheetTitle(const TargetSheetRequest &request)
{
    const QString caption = QString::fromUtf8("統計の設定");
    const RcString &name = request.displayName.empty() ? request.settingsName : request.displayName;
    if (name.empty())
        return caption;
    // Both values go in with one arg() call, so a "%1" or "%2" inside the name stays as it is
    // instead of being substituted again.
    return QStringLiteral("%1 - %2").arg(caption, toQt(name.view()));
}

} // namespace

int &CTargetSheet::lastPage()
{
    // Starts at 0, so the first open(-1) of a run shows page 0.
    static int page = 0;
    return page;
}

CTargetPage::CTargetPage(CTargetSheet &sheet, TargetPage page)
    : CSheetPage(targetPageTemplate(page)), m_sheet(sheet), m_number(page)
{
    setObjectName(QString::fromLatin1(kTargetPages[size_t(page)].className));
}

CTargetSheet::CTargetSheet(QWidget *owner, ProfileFile &settings, const TargetSheetRequest &request)
    : CSettingsSheetBase(owner, sheetTitle(request), tabMemory()), m_settings(settings),
      m_request(request), m_copies(settings, request.settingsName, request.settings)
{
    setObjectName(QStringLiteral("CTargetSheet"));
    groupEditor = [](QWidget *parent, const SummaryGroup &group,
                     const std::vector<RcString> &servers) -> std::optional<SummaryGroup> {
        CEditSummaryGroup dialog(parent, group, servers);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.group();
    };
    // The order must follow the values of TargetPage, because m_pages is indexed by page number
    // throughout.
    m_pages = {new CTargetBase(*this),   new CTargetURL(*this),   new CTargetSummary(*this),
               new CTargetDomain(*this), new CTargetTotal(*this), new CTargetFilter(*this),
               new CTargetEtc(*this)};
    // Set before the tabs are filled, so that showAddressPage() later compares with what the sheet
    // really contains.
    m_addressPageShown = !m_copies.working().all;
    for (CTargetPage *page : m_pages) {
        if (page->number() == TargetPage::Addresses && !m_addressPageShown)
            continue;
        addPage(page, QString::fromUtf8(kTargetPages[size_t(page->number())].caption));
    }
}

CTargetSheet::~CTargetSheet()
{
    // A page never added to the tabs has no parent to delete it; a removed one keeps its
    // parent, the sheet.
    CTargetPage *address = m_pages[size_t(TargetPage::Addresses)];
    if (!address->parent())
        delete address;
}

int CTargetSheet::tabOf(TargetPage page) const
{
    // With page 1 left out, page 2 stands at tab 1: tabOf(Summary) gives 1 and pageAt(1) gives
    // Summary.
    for (int tab = 0; tab < pageCount(); ++tab)
        if (CSheetPage *p = this->page(tab); p == m_pages[size_t(page)])
            return tab;
    return -1;
}

std::optional<TargetPage> CTargetSheet::pageAt(int tab) const
{
    CSheetPage *p = page(tab);
    for (CTargetPage *mine : m_pages)
        if (mine == p)
            return mine->number();
    return std::nullopt;
}

int CTargetSheet::open(int page, const std::function<int(CTargetSheet &, int)> &run)
{
    // Both -1 and a number past the last page fall back to the remembered page.
    if (page < 0 || page >= kTargetPageCount)
        page = lastPage();
    int tab = tabOf(TargetPage(page));
    if (tab < 0) // page 1 while every access is a target
        tab = tabOf(TargetPage::Base);
    const int result = run ? run(*this, tab) : CSettingsSheetBase::run(tab);
    // Runs whatever the loop returned, so a cancelled sheet is remembered too; with no matching
    // page the old value stays.
    if (std::optional<TargetPage> shown = pageAt(currentPage()))
        lastPage() = int(*shown);
    return result;
}

void CTargetSheet::showAddressPage(bool shown)
{
    // Without this check a repeated call would insert a page that is already in the tabs, or
    // remove one that is not.
    if (shown == m_addressPageShown)
        return;
    m_addressPageShown = shown;
    CTargetPage *address = m_pages[size_t(TargetPage::Addresses)];
    if (shown) {
        // The page number serves as the tab position here because only page 0 stands before it,
        // and that page is always present.
        insertPage(int(TargetPage::Addresses), address,
                   QString::fromUtf8(kTargetPages[size_t(TargetPage::Addresses)].caption));
    } else {
        removePage(address);
    }
}

void CTargetSheet::workingReplaced()
{
    for (TargetPage p :
         {TargetPage::Base, TargetPage::Addresses, TargetPage::Summary, TargetPage::Domains}) {
        CTargetPage *page = m_pages[size_t(p)];
        if (page->wasShown())
            page->showWorking();
    }
    // Follows the new copy's `all`: true takes page 1 out, false puts the same page object back,
    // and an unchanged value does nothing.
    showAddressPage(!m_copies.working().all);
}

void CTargetSheet::confirmed()
{
    m_confirmed = true;
}

TargetSheetResult CTargetSheet::result() const
{
    TargetSheetResult r;
    r.confirmed = m_confirmed;
    // The outcome may be empty, and then there is nothing to rebuild; otherwise the sets are
    // rebuilt before the caller sees the settings.
    r.settings = m_copies.outcome(m_confirmed);
    if (r.settings)
        r.settings->rebuildSets();
    return r;
}

} // namespace bv
