#pragma once

#include "sheets/TargetSheetCopies.h"
#include "sheets/TargetSheetDialogs.h"
#include "sheets/qt/SettingsSheet.h"
#include "stats/TargetSheetPort.h"

#include <functional>
#include <optional>

namespace bv {

class CTargetPage;
class ProfileFile;

// "統計の設定": the statistics settings of the bound log in seven pages. Pages 0 to 3 edit the
// working copy of the target settings; pages 4 to 6 write the statistics settings file on OK.
// result() tells the statistics window what to take over.
class CTargetSheet : public CSettingsSheetBase
{
    Q_OBJECT
public:
    CTargetSheet(QWidget *owner, ProfileFile &settings, const TargetSheetRequest &request);
    ~CTargetSheet() override;

    ProfileFile &settings() const { return m_settings; }
    const TargetSheetRequest &request() const { return m_request; }
    TargetSheetCopies &copies() { return m_copies; }

    // Opens at a page number of TargetPage (-1: the page shown last in this run) and runs
    // modally; `run` replaces the modal loop (tests). Afterwards result() holds the answer.
    int open(int page, const std::function<int(CTargetSheet &, int tab)> &run = {});
    TargetSheetResult result() const;

    // The tab of a page number (-1 when the page is not in the sheet), and the reverse.
    int tabOf(TargetPage page) const;
    std::optional<TargetPage> pageAt(int tab) const;

    // Page 0 changed which copy is worked on, or replaced it: pages 0 to 3 show it again,
    // and page 1 follows its All check box.
    void workingReplaced();
    // Page 1 leaves the sheet while every access is a target.
    void showAddressPage(bool shown);

    // Opens the summary group editor (tests replace it); nothing after Cancel.
    using GroupEditor = std::function<std::optional<SummaryGroup>(
        QWidget *owner, const SummaryGroup &group, const std::vector<RcString> &servers)>;
    GroupEditor groupEditor;

    // The page number shown last, for the rest of the run.
    static int &lastPage();

protected:
    void confirmed() override;

private:
    ProfileFile &m_settings;
    TargetSheetRequest m_request;
    TargetSheetCopies m_copies;
    std::vector<CTargetPage *> m_pages; // by page number
    bool m_addressPageShown = true;
    bool m_confirmed = false;
};

// A page of the sheet, knowing its number.
class CTargetPage : public CSheetPage
{
    Q_OBJECT
public:
    CTargetPage(CTargetSheet &sheet, TargetPage page);
    TargetPage number() const { return m_number; }
    // Pages 0 to 3: the working copy was replaced; shown pages show it again.
    virtual void showWorking() {}

protected:
    CTargetSheet &m_sheet;
    TargetSettings &working() { return m_sheet.copies().working(); }

private:
    TargetPage m_number;
};

} // namespace bv
