/*
 * Builds the context menus of the statistics window's target list and detail list, and carries out
 * the commands chosen there, from double clicks or from the viewer. Menu items carry plain command
 * numbers. The run methods map a number back to a handler, which reads the selection from the
 * shared StatisticsSession again, so a menu and its command must derive their data in the same
 * way. Handlers change the engine's options or target settings, save them, and then recount,
 * reclassify or rebuild the detail list, depending on how far the change reaches. Tracking turns a
 * detail key into a target key and selects that row, widening filters after a question when the
 * row is not shown.
 */
#include "stats/StatsCommands.h"

#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "stats/CsvExport.h"
#include "stats/DetailViews.h"
#include "stats/EngineOptions.h"
#include "stats/RecordKind.h"
#include "stats/StatisticsSession.h"
#include "stats/StatsCells.h"
#include "stats/TargetSheetPort.h"
#include "stats/TargetTabs.h"
#include "stats/TextAnalysis.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace bv {
namespace {

using C = StatsCommand;
using T = TargetTab;
using V = DetailView;

constexpr int id(C c)
{
    return int(c);
}

StatsMenuItem item(C c, const char *utf8, bool enabled = true)
{
    StatsMenuItem i;
    i.id = id(c);
    i.text = RcString(sj(utf8));
    i.enabled = enabled;
    return i;
}

StatsMenuItem checkItem(int number, const char *utf8, bool checked, bool enabled = true)
{
    StatsMenuItem i;
    i.id = number;
    i.text = RcString(sj(utf8));
    i.enabled = enabled;
    i.checkable = true;
    i.checked = checked;
    return i;
}

StatsMenuItem defaultItem(StatsMenuItem i)
{
    i.isDefault = true;
    return i;
}

// A default-constructed item stands for a separator line, so no field needs setting.
StatsMenuItem separator()
{
    return {};
}

StatsMenuItem submenu(const char *utf8, std::vector<StatsMenuItem> items)
{
    StatsMenuItem i;
    i.text = RcString(sj(utf8));
    i.items = std::move(items);
    return i;
}

// The item number is base + level, so level 3 gets id(base) + 3 and the run methods get the level
// back by subtracting the base. The ids from base to base + 8 must therefore stay free for this
// submenu. A current level outside the listed range leaves all items unchecked.
StatsMenuItem levels(const char *utf8, C base, int from, int current)
{
    std::vector<StatsMenuItem> items;
    for (int level = from; level <= 8; ++level)
        items.push_back(
            checkItem(id(base) + level, std::to_string(level).c_str(), level == current));
    return submenu(utf8, std::move(items));
}

// A range test on the enum: it holds only while the tabs from Directory to Keyword stand next to
// each other in TargetTab. These are the tabs that searchKindOfTab gives a search kind, that can
// be tracked and from which a summary group can be made.
bool isSixTab(int tab)
{
    return tab >= int(T::Directory) && tab <= int(T::Keyword);
}

// A referer worth opening.
bool openableReferer(const RcString &key)
{
    // Only the bare "-" is refused here. A gathered key such as "- (...)" passes, so callers that
    // must leave those out test gatheredKey as well.
    return !key.empty() && !(key == "-");
}

// Gathered keys of the Referer view: "- (...)".
bool gatheredKey(const RcString &key)
{
    return key.view().starts_with("- (");
}

// Doubles inner quotes of a field written between quotes.
std::string quoted(const RcString &text)
{
    // a"b becomes "a""b", the usual CSV form, so a quote inside a cell does not end the field.
    std::string out = "\"";
    for (char c : text.view()) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

} // namespace

// The number is handed to the viewer's searchLog as the kind of key to look for; -1 means the tab
// has no search, and searchFromTarget then does nothing.
int searchKindOfTab(int tab)
{
    switch (TargetTab(tab)) {
    case T::Directory:
        return 4;
    case T::URL:
        return 1;
    case T::Host:
        return 2;
    case T::User:
        return 3;
    case T::Referer:
        return 5;
    case T::Keyword:
        return 6;
    default:
        return -1;
    }
}

// Uses the same numbering as searchKindOfTab, so Host is 2 in both. Several views share one kind:
// Request, Directory and FileType search as 4, and Agent, Browser and OS as 7. The Detail view has
// none, because searchFromDetail shows its record before asking for a kind.
int searchKindOfView(int view)
{
    switch (DetailView(view)) {
    case V::Host:
        return 2;
    case V::User:
        return 3;
    case V::Request:
    case V::Directory:
    case V::FileType:
        return 4;
    case V::Referer:
        return 5;
    case V::Keyword:
        return 6;
    case V::Agent:
    case V::Browser:
    case V::OS:
        return 7;
    default:
        return -1;
    }
}

// Makes a literal key usable as a match pattern: "/a[1].html" becomes "/a\[1\].html". The
// backslash is escaped too, or one already in the key would read as the escape of the character
// after it. Stored addresses are compared in this escaped form, so every place that builds a
// TargetAddress has to call this.
RcString escapeWildcards(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\')
            out += '\\';
        out += c;
    }
    return RcString(out);
}

// The session is held by reference and must outlive this object; the services are taken over by
// value.
StatsCommands::StatsCommands(StatisticsSession &session, Services services)
    : m_session(session), m_services(std::move(services))
{
}

// Without a prompter the answer counts as no, so trackTarget and chooseTotalTab then give up
// instead of widening filters or changing settings unasked.
bool StatsCommands::ask(const char *utf8Text)
{
    return m_services.prompter && m_services.prompter->askYesNo(sj("Quenmark"), sj(utf8Text));
}

// ---- the target list's menu ----

std::vector<StatsMenuItem> StatsCommands::targetMenu() const
{
    const StatisticsSession &s = m_session;
    const int tab = s.currentTab();
    const EngineOptions &o = s.engine().options();
    const TargetSettings &settings = s.engine().targetSettings();
    const std::vector<int> &sel = s.targetSelection();
    const size_t n = sel.size();
    // True when at least one selected row passes the test. Items enabled this way may therefore
    // run on a mixed selection, and their handlers sort out the unsuitable rows one by one. The
    // selection must hold valid row numbers, as they are not checked here.
    const auto anyRow = [&](auto test) {
        return std::any_of(sel.begin(), sel.end(),
                           [&](int row) { return test(*s.targetRows()[size_t(row)]); });
    };
    std::vector<StatsMenuItem> menu;
    if (isSixTab(tab))
        menu.push_back(item(C::SearchLog, "ログを検索(&F)\tF3", n == 1));
    switch (TargetTab(tab)) {
    case T::Directory:
        menu.push_back(defaultItem(item(C::BrowseUrl, "Directoryをブラウズ(&B)", n >= 1)));
        break;
    case T::URL:
        menu.push_back(defaultItem(item(C::BrowseUrl, "URLをブラウズ(&B)", n >= 1)));
        break;
    case T::Host: {
        const auto named = [&](const ClassEntry &e) {
            return !s.texts().knownNameOfKey(e.key).empty();
        };
        // A row is worth a lookup only if no name is known for it and its key is not a host name
        // already.
        const auto unnamed = [&](const ClassEntry &e) {
            return s.texts().knownNameOfKey(e.key).empty() &&
                   !HostKey::fromText(e.key.view()).isNamed();
        };
        menu.push_back(defaultItem(item(C::LookUp, "ホスト名の照会(&L)\tF2", anyRow(unnamed))));
        menu.push_back(item(C::BrowseHost, "ホストをブラウズ(&W)", anyRow(named)));
        break;
    }
    case T::Referer:
        menu.push_back(
            defaultItem(item(C::BrowseReferer, "Refererをブラウズ(&N)",
                             anyRow([](const ClassEntry &e) { return openableReferer(e.key); }))));
        break;
    default:
        break;
    }
    if (isSixTab(tab))
        menu.push_back(separator());
    menu.push_back(item(C::Recount, "再集計(&E)"));
    menu.push_back(item(C::Settings, "設定(&S)", m_services.sheet || m_services.settingsCommand));
    if (tab == int(T::Directory))
        menu.push_back(
            levels("分類の階層レベル", C::TargetDirectoryLevelBase, 0, o.targetDirectoryLevel));
    // The two site items are checked from one value, omitReferer (1 or 2), so at most one of them
    // is checked; 0 checks neither. The local-domain item has a flag of its own.
    if (tab == int(T::Referer))
        menu.push_back(submenu(
            "分類の集約",
            {checkItem(id(C::GatherLocal), "ローカルドメインを集約", o.omitLocal), separator(),
             checkItem(id(C::GatherSearch), "検索サイトを集約", o.omitReferer == 1),
             checkItem(id(C::GatherNonSearch), "非検索サイトを集約", o.omitReferer == 2)}));
    if (tab == int(T::Keyword)) {
        menu.push_back(checkItem(id(C::CaseKeyword), "大文字と小文字を区別する", o.caseKeyword));
        menu.push_back(checkItem(id(C::SplitKeyword), "各語に分割して分類", o.splitKeyword));
    }
    menu.push_back(separator());
    menu.push_back(item(C::Copy, "コピー(&C)\tCtrl+C", n >= 1));
    menu.push_back(item(C::Export, "エクスポート(&X)", n >= 1 && s.exportEnabled()));
    menu.push_back(separator());
    // The open-time selection is one single row, so with none or several selected the item is
    // neither checked nor enabled.
    menu.push_back(checkItem(id(C::OpenTimeSelection), "オープン時に選択(&O)",
                             n == 1 && openTimeSelectionChecked(), n == 1));
    // Registering needs more than one row, and on the Directory tab also the dir flag of the
    // target settings. The Summary tab uses the same command number for editing groups, and
    // runTargetCommand tells the two apart by the current tab.
    if (isSixTab(tab))
        menu.push_back(item(C::Group, "集計グループとして登録",
                            n > 1 && (tab != int(T::Directory) || settings.dir)));
    if (tab == int(T::Summary))
        menu.push_back(item(C::Group, n == 1 ? "集計グループを編集" : "集計グループの整理"));
    // Builds the address exactly as addAddresses does, so the item is enabled just when that
    // command would add something.
    if (tab == int(T::URL))
        menu.push_back(
            item(C::Address, "個別対象アドレスとして追加", anyRow([&](const ClassEntry &e) {
                     const TargetAddress a{e.server, escapeWildcards(e.key.view())};
                     return std::find(settings.addresses.begin(), settings.addresses.end(), a) ==
                            settings.addresses.end();
                 })));
    if (tab == int(T::Referer))
        menu.push_back(
            item(C::LocalDomain, "ローカルドメインに追加", anyRow([&](const ClassEntry &e) {
                     const RcString host = refererHost(e.key.view());
                     return !host.empty() && !settings.isLocalDomain(host);
                 })));
    menu.push_back(item(C::Delete, "削除", n >= 1));
    return menu;
}

// Compares the tab, the detail position and the "server key" text that storeOpenTimeSelection
// writes. All three must match, so the same row seen with another detail tab in front shows no
// check mark.
bool StatsCommands::openTimeSelectionChecked() const
{
    const StatisticsSession &s = m_session;
    if (s.targetSelection().size() != 1)
        return false;
    const OpenSelection &open = s.engine().targetSettings().open;
    const ClassEntry &row = *s.targetRows()[size_t(s.targetSelection()[0])];
    const std::string target = row.server.str() + " " + row.key.str();
    return open.targetTab == s.currentTab() && open.detailTab == s.detailPosition() &&
           open.target.view() == target;
}

// ---- the detail list's menu ----

std::vector<RcString> StatsCommands::trackingKeywords(bool *cut) const
{
    const StatisticsSession &s = m_session;
    const EngineOptions &o = s.engine().options();
    std::vector<RcString> words;
    bool full = false;
    const V view = s.detailView();
    for (int row : s.detailSelection()) {
        if (full || size_t(row) >= s.tallyRows().size())
            break;
        const RcString &key = s.tallyRows()[size_t(row)].key;
        // A Referer key is an address from which the search words must first be extracted; in the
        // other views the key is taken as the keyword itself. Referers without search words give
        // an empty text and are skipped, as are the gathered rows of the Keyword view.
        RcString keyword = view == V::Referer ? s.texts().keyword(key) : key;
        if (keyword.empty() || (view == V::Keyword && gatheredKey(keyword)))
            continue;
        for (RcString word : keywordKeys(keyword, o.splitKeyword)) {
            // Lowering comes before the duplicate test, so with case ignored "Log" and "log" give
            // one entry. trackTarget lowers its key under the same condition.
            if (!o.caseKeyword)
                word.lower();
            if (std::find(words.begin(), words.end(), word) != words.end())
                continue;
            words.push_back(word);
            if (words.size() == 32) {
                full = true;
                break;
            }
        }
    }
    if (cut)
        *cut = full;
    return words;
}

// Offers the tabs to which the selected detail key can be carried over. Tracking follows a single
// key, so everything is disabled unless exactly one row is selected; a tab that is already in
// front is not offered either, since its own key is what the detail list is showing.
std::vector<StatsMenuItem> StatsCommands::trackingItems() const
{
    const StatisticsSession &s = m_session;
    const int tab = s.currentTab();
    const bool one = s.detailSelection().size() == 1;
    const auto track = [&](C c, const char *utf8, T kind, bool extra = true) {
        return item(c, utf8, one && extra && tab != int(kind));
    };
    std::vector<StatsMenuItem> items;
    switch (s.detailView()) {
    case V::Host:
        items.push_back(track(C::TrackHost, "Hostを追跡(&H)", T::Host));
        break;
    case V::User:
        items.push_back(track(C::TrackUser, "Userを追跡(&S)", T::User));
        break;
    case V::Request:
        items.push_back(track(C::TrackDirectory, "Directoryを追跡(&D)", T::Directory));
        items.push_back(track(C::TrackUrl, "URLを追跡(&U)", T::URL));
        break;
    case V::Directory:
        items.push_back(track(C::TrackDirectory, "Directoryを追跡(&D)", T::Directory));
        break;
    case V::Referer: {
        // A gathered row stands for several referers, so there is no single target row to go to.
        // The test on `one` comes first because it guards the access to the first selected row.
        const bool gathered = one && gatheredKey(s.tallyRows()[size_t(s.detailSelection()[0])].key);
        items.push_back(track(C::TrackReferer, "Refererを追跡(&R)", T::Referer, !gathered));
        break;
    }
    default:
        break;
    }
    if (s.detailView() == V::Referer || s.detailView() == V::Keyword) {
        bool cut = false;
        const std::vector<RcString> words = one ? trackingKeywords(&cut) : std::vector<RcString>{};
        // The keyword the Keyword tab is tracking now is no target to go to.
        RcString current;
        if (tab == int(T::Keyword) && s.currentTarget() >= 0)
            current = s.targetRows()[size_t(s.currentTarget())]->key;
        // No word or one word gives a plain item with the TrackKeyword command, disabled when
        // there is nothing to track. From two words on, a submenu lists them with numbers counting
        // up from KeywordBase.
        if (words.size() <= 1) {
            StatsMenuItem i = item(C::TrackKeyword, "Keywordを追跡(&K)",
                                   words.size() == 1 && !(words[0] == current));
            items.push_back(i);
        } else {
            std::vector<StatsMenuItem> list;
            const auto cutItem = [] {
                StatsMenuItem i = item(C::KeywordsCut, "全てを列挙していません", false);
                return i;
            };
            // The disabled note stands above and below the list, so it is seen at whichever end of
            // a long submenu the user looks.
            if (cut) {
                list.push_back(cutItem());
                list.push_back(separator());
            }
            for (size_t i = 0; i < words.size(); ++i) {
                StatsMenuItem w;
                w.id = id(C::KeywordBase) + int(i);
                w.text = words[i];
                w.enabled = !(words[i] == current);
                list.push_back(w);
            }
            if (cut) {
                list.push_back(separator());
                list.push_back(cutItem());
            }
            items.push_back(submenu("Keywordを追跡(&K)", std::move(list)));
        }
    }
    return items;
}

std::vector<StatsMenuItem> StatsCommands::detailMenu() const
{
    const StatisticsSession &s = m_session;
    const EngineOptions &o = s.engine().options();
    const V view = s.detailView();
    const std::vector<int> &sel = s.detailSelection();
    const bool some = !sel.empty();
    // Besides applying the test, this checks the row number against the tally rows, so a view
    // without tally rows answers false rather than reading past the end.
    const auto anyKey = [&](auto test) {
        return std::any_of(sel.begin(), sel.end(), [&](int row) {
            return size_t(row) < s.tallyRows().size() && test(s.tallyRows()[size_t(row)].key);
        });
    };
    std::vector<StatsMenuItem> menu;
    // Another range test on enum order: the views from Host to Keyword have a log search, with
    // Domain lying inside that range but left out, matching the -1 it gets from searchKindOfView.
    if (view >= V::Host && view <= V::Keyword && view != V::Domain)
        menu.push_back(item(C::SearchLog, "ログを検索(&F)\tF3", sel.size() == 1));
    switch (view) {
    case V::Host:
        menu.push_back(
            defaultItem(item(C::LookUp, "ホスト名の照会(&L)\tF2", anyKey([&](const RcString &k) {
                                 return s.texts().knownNameOfKey(k).empty() &&
                                        !HostKey::fromText(k.view()).isNamed();
                             }))));
        menu.push_back(item(C::BrowseHost, "ホストをブラウズ(&W)", anyKey([&](const RcString &k) {
                                return !s.texts().knownNameOfKey(k).empty();
                            })));
        break;
    case V::Request:
        menu.push_back(defaultItem(item(C::BrowseUrl, "URLをブラウズ(&B)", some)));
        break;
    case V::Directory:
        menu.push_back(defaultItem(item(C::BrowseUrl, "Directoryをブラウズ(&B)", some)));
        break;
    case V::Referer:
        menu.push_back(defaultItem(item(C::BrowseReferer, "Refererをブラウズ(&N)", some)));
        break;
    default:
        break;
    }
    // Views without a search or browse item start directly with Copy, with no separator on top.
    if (!menu.empty())
        menu.push_back(separator());
    menu.push_back(item(C::Copy, "コピー(&C)\tCtrl+C", some));
    switch (view) {
    case V::Domain:
        menu.push_back(
            levels("集計の階層レベル", C::DetailDomainLevelBase, 1, o.detailDomainLevel));
        // Stays enabled while paused, even when no lookups are pending any more; otherwise the
        // user could not resume the updates.
        menu.push_back(
            checkItem(id(C::PauseUpdate), "自動更新の一時停止", s.updatePaused(),
                      s.updatePaused() || (s.lookups() && s.lookups()->pendingCount() > 0)));
        break;
    case V::Request:
        // In this menu the numbers Group and Address do not mean groups and addresses: they toggle
        // leaving out the query part, Group for requests and Address for referers. setOption reads
        // them that way, and only runDetailCommand sends them there.
        menu.push_back(checkItem(id(C::Group), "Query部を除外して集計(&Q)", o.omitRequestQuery));
        break;
    case V::Directory:
        menu.push_back(
            levels("集計の階層レベル", C::DetailDirectoryLevelBase, 0, o.detailDirectoryLevel));
        break;
    case V::Referer:
        menu.push_back(checkItem(id(C::Address), "Query部を除外して集計(&Q)", o.omitRefererQuery));
        menu.push_back(submenu(
            "集計の集約",
            {checkItem(id(C::GatherLocal), "ローカルドメインを集約", o.gatherLocal), separator(),
             checkItem(id(C::GatherSearch), "検索サイトを集約", o.gatherReferer == 1),
             checkItem(id(C::GatherNonSearch), "非検索サイトを集約", o.gatherReferer == 2)}));
        break;
    case V::Keyword:
        menu.push_back(checkItem(id(C::CaseKeyword), "大文字と小文字を区別する", o.caseKeyword));
        break;
    default:
        break;
    }
    std::vector<StatsMenuItem> tracking = trackingItems();
    if (!tracking.empty()) {
        menu.push_back(separator());
        for (StatsMenuItem &i : tracking)
            menu.push_back(std::move(i));
    }
    return menu;
}

// ---- running the items ----

void StatsCommands::runTargetCommand(int number)
{
    StatisticsSession &s = m_session;
    if (number >= id(C::TargetDirectoryLevelBase) &&
        number <= id(C::TargetDirectoryLevelBase) + 8) {
        s.engine().options().targetDirectoryLevel = number - id(C::TargetDirectoryLevelBase);
        saveOptions();
        // A new level gives other directories, so the remembered row number no longer points at
        // the same target. It is reset before reclassifying, and afterwards the first row is
        // selected, or nothing if the list came out empty.
        s.viewState(s.currentTab()).selectedTarget = 0;
        s.reclassify();
        s.selectTargetsByProgram(s.targetRows().empty() ? std::vector<int>{} : std::vector{0});
        return;
    }
    switch (C(number)) {
    case C::SearchLog:
        searchFromTarget();
        break;
    case C::LookUp:
        lookUpTargets();
        break;
    case C::BrowseUrl:
    case C::BrowseHost:
        browseTargets();
        break;
    case C::BrowseReferer:
        openTargetReferers();
        break;
    case C::Recount:
        s.recount();
        break;
    case C::Settings:
        settings(-1, true);
        break;
    case C::Copy:
        if (m_services.copyText && !s.targetSelection().empty())
            m_services.copyText(copyTargetRows());
        break;
    case C::Export:
        if (m_services.exportCommand)
            m_services.exportCommand();
        break;
    case C::OpenTimeSelection:
        storeOpenTimeSelection();
        break;
    case C::Group:
        if (s.currentTab() == int(T::Summary))
            editGroups();
        else
            registerGroup();
        break;
    case C::Address:
        addAddresses();
        break;
    case C::LocalDomain:
        addLocalDomains();
        break;
    case C::GatherLocal:
    case C::GatherSearch:
    case C::GatherNonSearch:
    case C::CaseKeyword:
    case C::SplitKeyword:
        setOption(number, false);
        break;
    case C::Delete:
        deleteTargets();
        break;
    default:
        break;
    }
}

// Runs an item of detailMenu. Number blocks come first, as for the target list, then the single
// commands. Some numbers also occur in the target menu with another effect, so a number must go to
// the run method of the list whose menu it came from.
void StatsCommands::runDetailCommand(int number)
{
    StatisticsSession &s = m_session;
    EngineOptions &o = s.engine().options();
    // The lower bound differs by block: the domain levels run from 1 to 8 and the directory levels
    // from 0 to 8, as in the menus. The base number itself is thus no domain command.
    const auto inRange = [&](C base, int from) {
        return number >= id(base) + from && number <= id(base) + 8;
    };
    if (inRange(C::DetailDomainLevelBase, 1)) {
        o.detailDomainLevel = number - id(C::DetailDomainLevelBase);
        saveOptions();
        s.rebuildDetail();
        return;
    }
    if (inRange(C::DetailDirectoryLevelBase, 0)) {
        o.detailDirectoryLevel = number - id(C::DetailDirectoryLevelBase);
        saveOptions();
        s.rebuildDetail();
        return;
    }
    if (number >= id(C::KeywordBase) && number < id(C::KeywordBase) + 32) {
        // The list is built anew from the current selection, and the bounds check covers a list
        // that has become shorter since the menu was made. The empty server makes findTracked
        // accept the keyword under any server.
        const std::vector<RcString> words = trackingKeywords();
        const size_t i = size_t(number - id(C::KeywordBase));
        if (i < words.size())
            trackTarget(int(T::Keyword), RcString(), words[i]);
        return;
    }
    switch (C(number)) {
    case C::SearchLog:
        searchFromDetail();
        break;
    case C::LookUp:
        lookUpDetailHosts();
        break;
    case C::BrowseUrl:
    case C::BrowseHost:
        browseDetail();
        break;
    case C::BrowseReferer:
        openDetailReferers();
        break;
    case C::Copy:
        if (m_services.copyText && !s.detailSelection().empty())
            m_services.copyText(copyDetailRows());
        break;
    case C::PauseUpdate:
        s.setUpdatePaused(!s.updatePaused());
        break;
    case C::Group:
    case C::Address:
    case C::GatherLocal:
    case C::GatherSearch:
    case C::GatherNonSearch:
    case C::CaseKeyword:
        setOption(number, true);
        break;
    case C::TrackDirectory:
    case C::TrackUrl:
    case C::TrackHost:
    case C::TrackUser:
    case C::TrackReferer:
    case C::TrackKeyword:
        trackFromDetail(number);
        break;
    default:
        break;
    }
}

void StatsCommands::saveOptions()
{
    writeEngineOptions(m_session.settings(), m_session.engine().options());
}

// Flips one option, saves it and brings the lists up to date. `detailList` picks both the option
// and the reach: the target list's options change the classes and need reclassify, while the
// detail list's own ones only need rebuildDetail. An unknown number returns before anything is
// saved.
void StatsCommands::setOption(int number, bool detailList)
{
    StatisticsSession &s = m_session;
    EngineOptions &o = s.engine().options();
    // Two menu items share one int option. With the value at 1, choosing item 1 again gives 0 and
    // choosing item 2 gives 2, so the two exclude each other and each can be switched off.
    const auto toggleLevel = [](int &option, int value) { option = option == value ? 0 : value; };
    bool classify = !detailList;
    switch (C(number)) {
    case C::Group:
        o.omitRequestQuery = !o.omitRequestQuery;
        break;
    case C::Address:
        o.omitRefererQuery = !o.omitRefererQuery;
        break;
    case C::GatherLocal:
        if (detailList)
            o.gatherLocal = !o.gatherLocal;
        else
            o.omitLocal = !o.omitLocal;
        break;
    case C::GatherSearch:
    case C::GatherNonSearch: {
        const int value = C(number) == C::GatherSearch ? 1 : 2;
        toggleLevel(detailList ? o.gatherReferer : o.omitReferer, value);
        break;
    }
    case C::CaseKeyword:
        o.caseKeyword = !o.caseKeyword;
        // Case handling also decides the classes of the Keyword tab, so even a change made from
        // the detail menu must reclassify.
        classify = true;
        break;
    case C::SplitKeyword:
        o.splitKeyword = !o.splitKeyword;
        break;
    default:
        return;
    }
    saveOptions();
    if (classify)
        s.reclassify();
    else
        s.rebuildDetail();
}

// ---- copying ----

RcString StatsCommands::copyTargetRows() const
{
    const StatisticsSession &s = m_session;
    std::string text;
    for (int row : s.targetSelection()) {
        if (!text.empty())
            text += "\r\n";
        const ClassEntry &entry = *s.targetRows()[size_t(row)];
        text += quoted(s.targetCell(row, 0, CellForm::Text)) + ",";
        text += quoted(s.targetCell(row, 1, CellForm::Text)) + ",";
        text += std::to_string(classHitsUnder(entry, s.engine().hostClass()));
    }
    return RcString(text);
}

// Uses the line builder of the CSV export, so copied rows have the same fields and quoting as an
// exported file.
RcString StatsCommands::copyDetailRows() const
{
    const CsvExportSource source = m_session.exportSource();
    std::string text;
    for (int row : m_session.detailSelection()) {
        if (!text.empty())
            text += "\r\n";
        text += csvRowLine(source, size_t(row)).view();
    }
    return RcString(text);
}

// Goes through the run methods instead of copying directly, so that their tests for an empty
// selection and a missing copyText service apply here too.
void StatsCommands::copyKey(bool detailList)
{
    if (detailList)
        runDetailCommand(id(C::Copy));
    else
        runTargetCommand(id(C::Copy));
}

// ---- summary groups ----

std::optional<SummaryGroup> StatsCommands::groupFromSelection() const
{
    const StatisticsSession &s = m_session;
    const int tab = s.currentTab();
    if (!isSixTab(tab) || s.targetSelection().empty())
        return std::nullopt;
    // Directory and URL both match on the URL field and so need no case below; they differ only in
    // the "*" added to directory patterns.
    ConditionField field = ConditionField::URL;
    switch (TargetTab(tab)) {
    case T::Host:
        field = ConditionField::Host;
        break;
    case T::User:
        field = ConditionField::User;
        break;
    case T::Referer:
        field = ConditionField::Referer;
        break;
    case T::Keyword:
        field = ConditionField::Keyword;
        break;
    default:
        break;
    }
    SummaryGroup group;
    group.name = RcString::format("Summary#%d", int(s.engine().targetSettings().groups.size()));
    bool first = true;
    for (int row : s.targetSelection()) {
        const ClassEntry &entry = *s.targetRows()[size_t(row)];
        // The group keeps a server only if all rows agree: rows on a, a, b end with "*", and no
        // later row can bring a single server back. Gathered rows count here as well, since they
        // are skipped only afterwards.
        if (first)
            group.server = entry.server;
        else if (!(group.server == entry.server))
            group.server = RcString("*");
        first = false;
        if (gatheredKey(entry.key))
            continue;
        RcString key =
            tab == int(T::URL) || tab == int(T::Referer) ? s.texts().decode(entry.key) : entry.key;
        // Lowering comes before the duplicate test, so keys that differ only in case give one
        // condition.
        key.lower();
        RcString pattern = escapeWildcards(key.view());
        if (tab == int(T::Directory))
            pattern = RcString(pattern.str() + "*");
        SummaryCondition c{field, ConditionMode::Match, pattern};
        if (std::find(group.conditions.begin(), group.conditions.end(), c) ==
            group.conditions.end())
            group.conditions.push_back(c);
    }
    return group;
}

// Lets the user edit the proposed group before it is stored. Cancelling the sheet leaves the
// settings untouched; after a confirmed edit the settings are saved and a full recount fills the
// new group.
void StatsCommands::registerGroup()
{
    StatisticsSession &s = m_session;
    std::optional<SummaryGroup> group = groupFromSelection();
    if (!group || !m_services.sheet)
        return;
    std::optional<SummaryGroup> edited =
        m_services.sheet->editSummaryGroup(*group, s.engine().serverList());
    if (!edited)
        return;
    s.engine().targetSettings().groups.push_back(*edited);
    s.engine().saveTargetSettings();
    s.recount();
}

// With one row selected, the row's key is read as the index of its group and that group is edited
// in place. Any other selection, a key that is not a number or an index beyond the list opens the
// group page of the settings instead.
void StatsCommands::editGroups()
{
    StatisticsSession &s = m_session;
    std::vector<SummaryGroup> &groups = s.engine().targetSettings().groups;
    if (s.targetSelection().size() == 1 && m_services.sheet) {
        const RcString &key = s.targetRows()[size_t(s.targetSelection()[0])]->key;
        const std::string_view k = key.view();
        // all_of is true for an empty text, hence the separate test for it; std::stoul would throw
        // there. The cast is needed because std::isdigit is undefined for negative char values.
        const bool number = !k.empty() && std::all_of(k.begin(), k.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
        // groups.size() serves as the "no such group" value, since the range test below rejects
        // it.
        const size_t g = number ? size_t(std::stoul(std::string(k))) : groups.size();
        if (g < groups.size()) {
            std::optional<SummaryGroup> edited =
                m_services.sheet->editSummaryGroup(groups[g], s.engine().serverList());
            if (edited) {
                groups[g] = *edited;
                s.engine().saveTargetSettings();
                s.recount();
            }
            // Leaves even when the sheet was cancelled, so that cancelling does not bring up the
            // settings page.
            return;
        }
    }
    settings(2, false); // the summary-group page
}

// ---- deleting ----

void StatsCommands::deleteTargets()
{
    StatisticsSession &s = m_session;
    const int tab = s.currentTab();
    TargetSettings &settings = s.engine().targetSettings();
    std::vector<size_t> groupsGone;
    // A copy, so the row numbers stay as they are while removeTargetRows changes the list.
    const std::vector<int> rows = s.targetSelection();
    for (int row : rows) {
        const ClassEntry &entry = *s.targetRows()[size_t(row)];
        if (tab == int(T::URL)) {
            // A pattern may be stored escaped or as the plain key, so both forms are compared. An
            // address for all servers ("*") goes as well, although the row belongs to one server.
            std::erase_if(settings.addresses, [&](const TargetAddress &a) {
                return (a.server == entry.server || a.server == "*") &&
                       (a.pattern == entry.key || a.pattern == escapeWildcards(entry.key.view()));
            });
        }
        if (tab == int(T::Summary)) {
            const std::string_view k = entry.key.view();
            if (!k.empty() && std::all_of(k.begin(), k.end(), [](char c) {
                    return std::isdigit(static_cast<unsigned char>(c));
                })) {
                const size_t g = size_t(std::stoul(std::string(k)));
                if (g < settings.groups.size() &&
                    (settings.groups[g].server == entry.server || settings.groups[g].server == "*"))
                    groupsGone.push_back(g);
            }
        }
    }
    // Later groups first, so that the earlier indexes stay valid.
    std::sort(groupsGone.rbegin(), groupsGone.rend());
    // One group may be selected through rows of several servers. std::unique drops only
    // neighbouring duplicates, so it relies on the sort: 1, 3, 3 becomes 3, 3, 1 and then 3, 1.
    // Without it, the second 3 would erase a different group.
    groupsGone.erase(std::unique(groupsGone.begin(), groupsGone.end()), groupsGone.end());
    for (size_t g : groupsGone)
        settings.groups.erase(settings.groups.begin() + std::ptrdiff_t(g));
    s.removeTargetRows(rows);
    s.engine().saveTargetSettings();
}

// ---- open-time selection, addresses, local domains ----

void StatsCommands::storeOpenTimeSelection()
{
    StatisticsSession &s = m_session;
    if (s.targetSelection().size() != 1)
        return;
    const ClassEntry &row = *s.targetRows()[size_t(s.targetSelection()[0])];
    OpenSelection &open = s.engine().targetSettings().open;
    open.targetTab = s.currentTab();
    open.detailTab = s.detailPosition();
    // Server and key are joined by one blank, and trackTarget splits at the first blank. Blanks
    // within the key are thus kept, while the server must not contain one.
    open.target = RcString(row.server.str() + " " + row.key.str());
    s.engine().saveTargetSettings();
}

void StatsCommands::addAddresses()
{
    StatisticsSession &s = m_session;
    TargetSettings &settings = s.engine().targetSettings();
    bool added = false;
    for (int row : s.targetSelection()) {
        const ClassEntry &entry = *s.targetRows()[size_t(row)];
        const TargetAddress a{entry.server, escapeWildcards(entry.key.view())};
        if (std::find(settings.addresses.begin(), settings.addresses.end(), a) ==
            settings.addresses.end()) {
            settings.addresses.push_back(a);
            added = true;
        }
    }
    if (added)
        s.engine().saveTargetSettings();
}

// Adds the hosts of the selected referers to the local domains. Referers without a host and
// domains already known are passed over, and nothing is saved if no host is left.
void StatsCommands::addLocalDomains()
{
    StatisticsSession &s = m_session;
    TargetSettings &settings = s.engine().targetSettings();
    bool added = false;
    for (int row : s.targetSelection()) {
        RcString host = refererHost(s.targetRows()[size_t(row)]->key.view());
        host.lower();
        if (host.empty() || settings.isLocalDomain(host))
            continue;
        settings.domains.push_back(host);
        // Done for every added host and not once at the end, so that the isLocalDomain test of the
        // next row already knows it and two referers from one host add one domain.
        settings.rebuildSets();
        added = true;
    }
    if (!added)
        return;
    s.engine().saveTargetSettings();
    // Index 0 is the unrestricted host class, the one trackTarget chooses to show hidden rows.
    // What counts as local can change the visible rows only under another class.
    if (s.hostClassIndex() != 0)
        s.refilterTargets();
}

// ---- looking up, browsing, searching ----

void StatsCommands::lookUpTargets()
{
    const StatisticsSession &s = m_session;
    if (s.currentTab() != int(T::Host) || !s.lookups())
        return;
    std::vector<HostKey> hosts;
    for (int row : s.targetSelection()) {
        const RcString &key = s.targetRows()[size_t(row)]->key;
        if (s.texts().knownNameOfKey(key).empty())
            hosts.push_back(HostKey::fromText(key.view()));
    }
    if (!hosts.empty())
        s.lookups()->queueHosts(hosts);
}

void StatsCommands::lookUpDetailHosts()
{
    const StatisticsSession &s = m_session;
    if (!s.lookups())
        return;
    std::vector<HostKey> hosts;
    if (s.detailView() == V::Host) {
        for (int row : s.detailSelection()) {
            const RcString &key = s.tallyRows()[size_t(row)].key;
            if (s.texts().knownNameOfKey(key).empty())
                hosts.push_back(HostKey::fromText(key.view()));
        }
    } else if (s.detailView() == V::Detail && !s.detailSelection().empty()) {
        const LogRecord &r = *s.detailRecords()[size_t(s.detailSelection()[0])];
        const RcString host = recordHostText(r);
        if (s.texts().knownNameOfKey(host).empty())
            hosts.push_back(HostKey::fromText(host.view()));
    }
    if (!hosts.empty())
        s.lookups()->queueHosts(hosts);
}

// Serves both browse commands, the current tab deciding what is opened. Hosts without a known name
// are skipped, so a mixed selection opens just the named ones.
void StatsCommands::browseTargets()
{
    const StatisticsSession &s = m_session;
    StatisticsViewerPort *viewer = s.viewerPort();
    if (!viewer)
        return;
    for (int row : s.targetSelection()) {
        const ClassEntry &entry = *s.targetRows()[size_t(row)];
        if (s.currentTab() == int(T::Host)) {
            const RcString name = s.texts().knownNameOfKey(entry.key);
            if (!name.empty())
                viewer->browseHost(entry.key, name);
        } else if (s.currentTab() == int(T::Directory) || s.currentTab() == int(T::URL)) {
            viewer->browseUrl(entry.server, entry.key);
        }
    }
}

void StatsCommands::openTargetReferers()
{
    const StatisticsSession &s = m_session;
    if (!s.viewerPort())
        return;
    for (int row : s.targetSelection()) {
        const RcString &key = s.targetRows()[size_t(row)]->key;
        if (openableReferer(key))
            s.viewerPort()->openReferer(key);
    }
}

void StatsCommands::browseDetail()
{
    const StatisticsSession &s = m_session;
    StatisticsViewerPort *viewer = s.viewerPort();
    if (!viewer)
        return;
    // Detail rows carry no server of their own; it is taken from the target whose details are
    // shown, or "-" when there is no current target.
    const RcString server =
        s.currentTarget() >= 0 ? s.targetRows()[size_t(s.currentTarget())]->server : RcString("-");
    for (int row : s.detailSelection()) {
        const RcString &key = s.tallyRows()[size_t(row)].key;
        switch (s.detailView()) {
        case V::Host:
            if (const RcString name = s.texts().knownNameOfKey(key); !name.empty())
                viewer->browseHost(key, name);
            break;
        case V::Request:
            // A Request key holds several words separated by blanks, and word 1 is the address to
            // open. The query part stays on, unlike in trackFromDetail.
            viewer->browseUrl(server, key.word(1, ' '));
            break;
        case V::Directory:
            viewer->browseUrl(server, key);
            break;
        default:
            break;
        }
    }
}

void StatsCommands::openDetailReferers()
{
    const StatisticsSession &s = m_session;
    if (!s.viewerPort() || s.detailView() != V::Referer)
        return;
    for (int row : s.detailSelection()) {
        const RcString &key = s.tallyRows()[size_t(row)].key;
        if (openableReferer(key) && !gatheredKey(key))
            s.viewerPort()->openReferer(key);
    }
}

void StatsCommands::searchFromTarget()
{
    const StatisticsSession &s = m_session;
    const int kind = searchKindOfTab(s.currentTab());
    if (kind < 0 || s.targetSelection().empty() || !s.viewerPort())
        return;
    const ClassEntry &entry = *s.targetRows()[size_t(s.targetSelection()[0])];
    s.viewerPort()->searchLog(kind, entry.server, entry.key);
}

// Needs exactly one selected row. In the Detail view the record is already at hand, so it is shown
// directly instead of being searched for.
void StatsCommands::searchFromDetail()
{
    const StatisticsSession &s = m_session;
    if (s.detailSelection().size() != 1 || !s.viewerPort())
        return;
    if (s.detailView() == V::Detail) {
        showDetailRecord();
        return;
    }
    const int kind = searchKindOfView(int(s.detailView()));
    if (kind < 0)
        return;
    RcString key = s.tallyRows()[size_t(s.detailSelection()[0])].key;
    // Unrecognised agents appear as "? (name)", and the search needs the bare name. For "?
    // (Foo/1.0)", 11 characters long, substr(3, 7) gives "Foo/1.0". The size test keeps size() - 4
    // from wrapping below zero.
    if ((s.detailView() == V::Browser || s.detailView() == V::OS) &&
        key.view().starts_with("? (") && key.size() > 3)
        key = RcString(key.view().substr(3, key.size() - 4));
    const RcString server =
        s.currentTarget() >= 0 ? s.targetRows()[size_t(s.currentTarget())]->server : RcString();
    s.viewerPort()->searchLog(kind, server, key);
}

// Opens the selected log record in the viewer. Session records have a display of their own; for
// others the kind follows the target tab, so that a record reached from a host is shown with kind
// 2. Tabs without a case use 4.
void StatsCommands::showDetailRecord()
{
    const StatisticsSession &s = m_session;
    if (s.detailSelection().size() != 1 || s.detailView() != V::Detail || !s.viewerPort())
        return;
    const LogRecord &r = *s.detailRecords()[size_t(s.detailSelection()[0])];
    if (r.tag == int32_t(RecordKind::Session)) {
        s.viewerPort()->showSession(r);
        return;
    }
    int kind = 4; // the request
    switch (TargetTab(s.currentTab())) {
    case T::Host:
        kind = 2;
        break;
    case T::User:
        kind = 3;
        break;
    case T::URL:
        kind = 1;
        break;
    default:
        break;
    }
    s.viewerPort()->showRecord(r, kind);
}

// Does the same as the default item that targetMenu marks for the tab. A change to one should be
// made in the other too.
void StatsCommands::targetDoubleClicked()
{
    switch (TargetTab(m_session.currentTab())) {
    case T::Directory:
    case T::URL:
        browseTargets();
        break;
    case T::Host:
        lookUpTargets();
        break;
    case T::Referer:
        openTargetReferers();
        break;
    default:
        break;
    }
}

void StatsCommands::detailDoubleClicked()
{
    if (m_session.detailSelection().size() != 1)
        return;
    switch (m_session.detailView()) {
    case V::Host:
        lookUpDetailHosts();
        break;
    case V::Request:
    case V::Directory:
        browseDetail();
        break;
    case V::Referer:
        openDetailReferers();
        break;
    case V::Detail:
        showDetailRecord();
        break;
    default:
        break;
    }
}

// Unlike the menu command, which queues all selected hosts, the key looks up only the first
// selected target. For the detail list both go the same way.
void StatsCommands::lookUpKey(bool detailList)
{
    const StatisticsSession &s = m_session;
    if (!detailList) {
        if (s.currentTab() != int(T::Host) || s.targetSelection().empty() || !s.lookups())
            return;
        const RcString &key = s.targetRows()[size_t(s.targetSelection()[0])]->key;
        if (s.texts().knownNameOfKey(key).empty())
            s.lookups()->queueHosts({HostKey::fromText(key.view())});
        return;
    }
    lookUpDetailHosts();
}

void StatsCommands::searchKey(bool detailList)
{
    if (detailList)
        searchFromDetail();
    else
        searchFromTarget();
}

// ---- tracking ----

void StatsCommands::trackFromDetail(int number)
{
    const StatisticsSession &s = m_session;
    if (s.detailSelection().size() != 1)
        return;
    const int row = s.detailSelection()[0];
    // An out-of-range row gives an empty key, which trackTarget takes as "go to the tab and its
    // remembered row".
    const RcString key =
        size_t(row) < s.tallyRows().size() ? s.tallyRows()[size_t(row)].key : RcString();
    const RcString server =
        s.currentTarget() >= 0 ? s.targetRows()[size_t(s.currentTarget())]->server : RcString();
    const int level = s.engine().options().targetDirectoryLevel;
    switch (C(number)) {
    case C::TrackHost:
        trackTarget(int(T::Host), server, key);
        break;
    case C::TrackUser:
        trackTarget(int(T::User), server, key);
        break;
    case C::TrackUrl:
        // URL targets are keyed without query or fragment: from "GET /a.cgi?x=1" only "/a.cgi" is
        // tracked.
        trackTarget(int(T::URL), server, key.word(1, ' ').spanBefore("?#"));
        break;
    case C::TrackDirectory: {
        // The path is shortened with the level of the Directory target tab, not that of the detail
        // view, since the two levels are set separately and the key must equal one of the tab's
        // classes.
        const RcString path =
            s.detailView() == V::Request ? key.word(1, ' ').spanBefore("?#") : key;
        trackTarget(int(T::Directory), server, directoryKey(path.view(), level));
        break;
    }
    case C::TrackReferer:
        if (!gatheredKey(key))
            trackTarget(int(T::Referer), server, key.spanBefore("?#"));
        break;
    case C::TrackKeyword: {
        const std::vector<RcString> words = trackingKeywords();
        if (!words.empty())
            trackTarget(int(T::Keyword), RcString(), words[0]);
        break;
    }
    default:
        break;
    }
}

bool StatsCommands::trackFromViewer(int kind, const RcString &server, const RcString &key)
{
    // Showing a hidden window takes the open-time selection; a shown one is only raised.
    m_session.showStatistics();
    // With the open-time selection or an empty key, showing the window is all there is to do, and
    // that counts as success.
    if (kind == kTrackOpenSelection || key.empty())
        return true;
    return trackTarget(kind, server, key);
}

// Selects and focuses the first visible row with exactly this key. The server is compared only if
// one is given and the server filter is in use; otherwise the first row with the key wins,
// whichever server it belongs to.
bool StatsCommands::findTracked(const RcString &server, const RcString &key)
{
    StatisticsSession &s = m_session;
    const bool byServer = !server.empty() && s.serverFilterEnabled();
    for (size_t row = 0; row < s.targetRows().size(); ++row) {
        const ClassEntry &entry = *s.targetRows()[row];
        if (entry.key == key && (!byServer || entry.server == server)) {
            s.selectTargetsByProgram({int(row)});
            s.focusTargetList();
            return true;
        }
    }
    return false;
}

// Switches to the tab of `kind` and selects the row with `key`, offering to widen the filters if
// it cannot be found. Returns false if the kind is not one of the six tabs, the user declines or
// the target is still missing. The engine lock is held throughout, since classes and rows are read
// and rebuilt several times.
bool StatsCommands::trackTarget(int kind, const RcString &server, const RcString &key)
{
    StatisticsSession &s = m_session;
    auto guard = s.engine().lock();
    RcString trackedServer = server;
    RcString trackedKey = key;
    if (kind == kTrackOpenSelection) {
        const OpenSelection &open = s.engine().targetSettings().open;
        const std::string_view text = open.target.view();
        const size_t blank = text.find(' ');
        trackedServer =
            blank == std::string_view::npos ? RcString() : RcString(text.substr(0, blank));
        trackedKey =
            blank == std::string_view::npos ? RcString() : RcString(text.substr(blank + 1));
        // "-" stands for no server in the stored text, so the key is then accepted under any
        // server.
        if (trackedServer == "-")
            trackedServer = RcString();
        // The detail position is set before the tab is selected, so the tab already comes up with
        // the stored detail view.
        s.setDetailPosition(open.targetTab, open.detailTab);
        s.selectTargetTab(open.targetTab);
    } else {
        if (!isSixTab(kind))
            return false;
        // Selecting the tab again is also needed when it is in front but its classes are out of
        // date; the search would otherwise run on old rows.
        if (s.currentTab() != kind || s.engine().result(kind).needsClassification)
            s.selectTargetTab(kind);
        if (kind == int(T::Keyword) && !s.engine().options().caseKeyword)
            trackedKey.lower();
    }
    const int tab = s.currentTab();
    const auto repaintTabs = [&] {
        s.notifyChanged(StatisticsView::TargetTabs | StatisticsView::DetailTabs);
    };
    // Without a key the tab falls back to the row it last had selected, if the list is still long
    // enough. This counts as success even if no row could be selected.
    if (trackedKey.empty()) {
        const int remembered = s.viewState(tab).selectedTarget;
        if (remembered >= 0 && size_t(remembered) < s.targetRows().size())
            s.selectTargetsByProgram({remembered});
        repaintTabs();
        return true;
    }
    bool askedHidden = false, askedWider = false;
    // At most three passes. Each question is asked once, guarded by its flag, and a pass that asks
    // nothing returns. The longest way is: not classified, widened, then classified but hidden,
    // widened again, and found or reported missing.
    for (;;) {
        if (findTracked(trackedServer, trackedKey)) {
            repaintTabs();
            return true;
        }
        // Restoring the open-time selection fails silently: no questions and no warning.
        if (kind == kTrackOpenSelection)
            return false;
        const auto &classes = s.engine().result(tab).classes;
        // Tells a target that was counted but is hidden by the server or host-class choice from
        // one that is not in the classes at all. The first case needs only other display filters,
        // the second a new classification.
        const bool exists = std::any_of(classes.begin(), classes.end(), [&](const auto &c) {
            return c.second.key == trackedKey &&
                   (trackedServer.empty() || !s.serverFilterEnabled() ||
                    c.second.server == trackedServer);
        });
        if (exists && !askedHidden) {
            askedHidden = true;
            if (!ask("追跡中の相手は非表示になっています。表示条件を広げて表示しますか？"))
                return false;
            s.chooseServer(0);
            s.chooseHostClass(0);
            s.notifyChanged(StatisticsView::Filters);
            continue;
        }
        EngineOptions &o = s.engine().options();
        const bool referer = tab == int(T::Referer);
        // True when the classification leaves nothing out that could be widened, in which case
        // asking would be pointless. With 7 days, an end index of 6 gives 7 >= 7 and covers the
        // whole period. The referer options count only on the Referer tab.
        const bool wide = s.periodStartIndex() == 0 &&
                          s.periodEndIndex() + 1 >= int(s.periodDays().size()) &&
                          s.engine().methodSelection() == 0 && s.engine().statusSelection() == 0 &&
                          (!referer || (!o.omitLocal && o.omitReferer == 0));
        if (!exists && !askedWider && !wide) {
            askedWider = true;
            if (!ask("追跡中の相手は統計の分類結果に入っていません。分類条件を広げて再追跡しますか"
                     "？"))
                return false;
            // With no days, size() - 1 would give -1 as the end index.
            if (!s.periodDays().empty()) {
                s.choosePeriodStart(0);
                s.choosePeriodEnd(int(s.periodDays().size()) - 1);
            }
            s.engine().setMethodSelection(0);
            s.engine().setStatusSelection(0);
            if (referer) {
                // These are stored options and not mere view choices, so they are saved; the
                // widened setting stays in force after the tracking.
                o.omitLocal = false;
                o.omitReferer = 0;
                saveOptions();
            }
            s.notifyChanged(StatisticsView::Filters | StatisticsView::Periods);
            s.reclassify();
            continue;
        }
        if (m_services.prompter)
            m_services.prompter->warn(sj("Quenmark"),
                                      sj("追跡中の相手は統計の集計結果に入っていません。"));
        repaintTabs();
        return false;
    }
}

// ---- the viewer's calls ----

void StatsCommands::addTargetAddress(const RcString &server, const RcString &path)
{
    StatisticsSession &s = m_session;
    auto guard = s.engine().lock();
    TargetSettings &settings = s.engine().targetSettings();
    const TargetAddress a{server, escapeWildcards(path.view())};
    if (std::find(settings.addresses.begin(), settings.addresses.end(), a) !=
        settings.addresses.end())
        return;
    settings.addresses.push_back(a);
    s.engine().saveTargetSettings();
    s.engine().markAllNeedClassification();
    if (s.shown() && s.currentTab() == int(T::URL)) {
        if (s.engine().serverFilter().empty() || s.engine().serverFilter() == server)
            s.appendTargetClass(server, path);
        s.notifyChanged(StatisticsView::StatusLine);
    }
}

// Counterpart of addTargetAddress: it also removes an entry whose pattern is the unescaped path.
// Comparing the list size before and after shows whether anything was removed; if not, nothing is
// saved or marked.
void StatsCommands::removeTargetAddress(const RcString &server, const RcString &path)
{
    StatisticsSession &s = m_session;
    auto guard = s.engine().lock();
    TargetSettings &settings = s.engine().targetSettings();
    const TargetAddress a{server, escapeWildcards(path.view())};
    const size_t before = settings.addresses.size();
    std::erase_if(settings.addresses, [&](const TargetAddress &t) {
        return t == a || (t.server == server && t.pattern == path);
    });
    if (settings.addresses.size() == before)
        return;
    s.engine().saveTargetSettings();
    s.engine().markAllNeedClassification();
    if (!s.shown())
        return;
    const bool byServer = s.serverFilterEnabled();
    for (size_t row = 0; row < s.targetRows().size(); ++row) {
        const ClassEntry &entry = *s.targetRows()[row];
        if (entry.key == path && (!byServer || entry.server == server)) {
            // The loop ends with the drop, because the following row numbers shift once a row is
            // gone.
            s.dropTargetRow(int(row));
            break;
        }
    }
}

// An empty extension stands for directory requests, which have the `dir` flag instead of a place
// in the list. Extensions are kept in lower case and entered once. removeTargetFileType follows
// the same convention.
void StatsCommands::addTargetFileType(const RcString &extension)
{
    StatisticsSession &s = m_session;
    auto guard = s.engine().lock();
    TargetSettings &settings = s.engine().targetSettings();
    RcString type = extension;
    type.lower();
    if (type.empty())
        settings.dir = true;
    else if (!settings.hasExtension(type.view()))
        settings.extensions.push_back(type);
    s.engine().saveTargetSettings();
}

void StatsCommands::removeTargetFileType(const RcString &extension)
{
    StatisticsSession &s = m_session;
    auto guard = s.engine().lock();
    TargetSettings &settings = s.engine().targetSettings();
    RcString type = extension;
    type.lower();
    if (type.empty())
        settings.dir = false;
    else
        std::erase_if(settings.extensions, [&](const RcString &e) { return e == type; });
    s.engine().saveTargetSettings();
}

// ---- settings and the Total tab ----

void StatsCommands::settings(int page, bool askRecount)
{
    if (m_services.settingsCommand) {
        m_services.settingsCommand(page, askRecount);
        return;
    }
    if (!m_services.sheet || !m_services.prompter)
        return;
    const SettingsCommandResult r =
        runSettingsCommand(m_session.engine(), *m_services.sheet, *m_services.prompter, page,
                           askRecount, m_session.shown());
    if (!r.tookOver)
        return;
    m_session.notifyChanged(StatisticsView::Filters | StatisticsView::TargetColumns |
                            StatisticsView::Title);
    // A recount is asked for by the result; if it is not needed, reclassifying applies the new
    // settings, and only while the window is shown.
    if (r.recount)
        m_session.recount();
    else if (m_session.shown())
        m_session.reclassify();
}

// Returns whether the Total tab was selected. If Total is not set up, the user is asked and sent
// to its settings page; the option is then read again, since the dialog may be closed without
// switching it on.
bool StatsCommands::chooseTotalTab()
{
    StatisticsSession &s = m_session;
    const int total = int(T::Total);
    if (s.engine().options().total) {
        s.selectTargetTab(total);
        return true;
    }
    if (!ask("Total の集計が設定されていません。設定しますか？"))
        return false;
    settings(4, false); // the Total page
    if (!s.engine().options().total)
        return false;
    // Recounted before the tab is selected, so that it opens on figures counted with Total
    // switched on.
    s.recount();
    s.selectTargetTab(total);
    return true;
}

} // namespace bv
