/*
 * Builds the menus of the session and record lists and carries out the commands chosen from them,
 * from copying and browsing to statistics targets and private hosts. sessionMenuState and
 * recordMenuState collect the facts, sessionMenu and recordMenu turn them into enabled or disabled
 * entries, and runSessionCommand and runRecordCommand dispatch to the handlers, which check the
 * selection again instead of relying on the menu. The server URLs kept in m_urls must have been
 * loaded by readServerUrls before browseUrl can find a base. Clipboard, shell and settings sheet
 * are reached through m_window.
 */
#include "viewer/ViewerCommands.h"

#include "foundation/Ipv4.h"
#include "foundation/TextFormat.h"
#include "foundation/UrlDecode.h"
#include "hosts/PrivateList.h"
#include "logs/ParseSettings.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsCatalogue.h"
#include "viewer/HostBrowse.h"
#include "viewer/ViewerModel.h"
#include "viewer/ViewerServices.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace bv {

namespace {

// A field written without quotes gets them (inner quotes doubled) when it would break the line.
RcString bare(const RcString &text)
{
    // These four characters would split a CSV field or its line; text without them goes out
    // unchanged.
    if (std::strpbrk(text.c_str(), ",\"\r\n") == nullptr)
        return text;
    RcString out("\"");
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            out.append('"');
        out.append(char(text[i]));
    }
    return out.append('"');
}

// Adds the quotes unconditionally, unlike bare, and doubles inner ones so that a reader can tell
// them from the closing quote: a"b becomes "a""b", and empty text becomes a bare pair of quotes.
RcString quoted(const RcString &text)
{
    RcString out("\"");
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            out.append('"');
        out.append(char(text[i]));
    }
    return out.append('"');
}

// The known name is written only when it adds something. An unknown name, or one equal to the host
// text already in the line, gives an empty quoted field, so the column is still there and later
// columns do not shift.
RcString knownNameField(ViewerServices &services, const HostKey &host, const RcString &text)
{
    const RcString known = services.knownName(host);
    return quoted(!known.empty() && !(known == text) ? known : RcString());
}

// Log fields use the dash value for "nothing recorded", so it counts as absent just like empty
// text.
bool givenText(const RcString &text)
{
    return !text.empty() && !(text == DashValue());
}

// Disabled note that recordMenu puts above and below a keyword list cut at kMaxKeywordItems.
const char *const kSearchOpen = "全てを列挙していません";
constexpr size_t kMaxKeywordItems = 32;

} // namespace

// The server column is left out altogether when serverSetting is false, not written empty. All
// lines of one copy therefore need the same flag, which is why callers read it once before their
// loop. The span is the plain number of seconds, not the form the list shows.
RcString sessionCsvLine(const Session &s, ViewerServices &services, bool serverSetting)
{
    const HostKey host(s.address, s.hostName);
    const RcString text = hostText(s.address, s.hostName);
    RcString line =
        RcString::format("%04d/%02d/%02d,%02d:%02d:%02d,%d,", s.start.year, s.start.month,
                         s.start.day, s.start.hour, s.start.minute, s.start.second, s.span);
    line += bare(text) + ",";
    line += knownNameField(services, host, text) + ",";
    if (serverSetting)
        line += quoted(s.server) + ",";
    line += quoted(s.user) + ",";
    line += formatCount64(s.bytes);
    return line;
}

// Starts with the same date, time, host and known name as a session line, without the span. Path,
// query and referer are decoded before they are quoted, so a comma or quote that only appears
// through decoding is still escaped.
RcString recordCsvLine(const LogRecord &r, ViewerServices &services, bool serverSetting)
{
    const HostKey host(r.address, r.hostName);
    const RcString text = hostText(r.address, r.hostName);
    const LogDateTime &t = r.dateTime;
    RcString line = RcString::format("%04d/%02d/%02d,%02d:%02d:%02d,", t.year, t.month, t.day,
                                     t.hour, t.minute, t.second);
    line += bare(text) + ",";
    line += knownNameField(services, host, text) + ",";
    if (serverSetting)
        line += quoted(r.server) + ",";
    line += quoted(r.user) + ",";
    line += bare(r.method()) + ",";
    line += quoted(decodeUrlText(r.path().view())) + ",";
    line += quoted(decodeUrlText(r.query().view())) + ",";
    line += quoted(r.protocol) + ",";
    line += (r.status < 0 ? RcString("-") : RcString::fromInt(r.status)) + ",";
    // Plain digits without grouping, since this field is not quoted and a grouping comma would
    // split it.
    line += RcString::format("%lld,", static_cast<long long>(r.size));
    line += quoted(decodeUrlText(r.referer.view())) + ",";
    line += quoted(services.extractKeyword(r.referer)) + ",";
    line += quoted(r.agent);
    return line;
}

// Puts CR LF between lines but not after the last, so a single line is copied without a line
// break. No lines give empty text; the copy commands test for that beforehand to leave the
// clipboard alone.
RcString joinLines(const std::vector<RcString> &lines)
{
    RcString out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += lines[i];
    }
    return out;
}

// --- server URLs ----------------------------------------------------------------------------

void ServerUrls::read(const ProfileFile &viewerSettings)
{
    // Clearing first lets a second read drop servers that were deleted in the settings.
    m_urls.clear();
    for (const RcString &entry : viewerSettings.readList(settings::viewer::Servers)) {
        const RcString name = entry.word(0, ' ');
        const RcString url = entry.word(1, ' ');
        // An entry is a server name and a URL with a blank between them. One lacking either word
        // is skipped, and the first entry for a name wins over later ones.
        if (!name.empty() && !url.empty() && m_urls.find(name) == m_urls.end())
            m_urls[name] = url;
    }
}

RcString ServerUrls::baseFor(const RcString &server) const
{
    auto it = m_urls.find(server);
    // The exact server name takes precedence over the "*" entry, which serves all servers without
    // their own. An empty result means that neither exists, and browseUrl then offers the settings
    // sheet.
    if (it == m_urls.end())
        it = m_urls.find(RcString("*"));
    return it != m_urls.end() ? it->second : RcString();
}

RcString browseTarget(const RcString &base, const RcString &url)
{
    RcString target = base;
    // Only the first four letters are compared, in either case, so a base starting with https
    // keeps its scheme too.
    const bool http = target.size() >= 4 && std::tolower(target[0]) == 'h' &&
                      std::tolower(target[1]) == 't' && std::tolower(target[2]) == 't' &&
                      std::tolower(target[3]) == 'p';
    if (!http)
        target = RcString("http://") + target;
    // One trailing slash goes because the logged URL normally brings a leading one: a base of
    // host/ and a URL of /a.html join as host/a.html behind the scheme.
    if (!target.empty() && target[target.size() - 1] == '/')
        target.dropLast();
    return target + unescapeUrlText(url.view());
}

// Accepts three schemes in any letter case. openReferer and browseUrl hand the shell only text
// that passes this test, so a referer with another scheme, or with none, is ignored.
bool isBrowsableUrl(const RcString &url)
{
    const std::string_view text = url.view();
    for (std::string_view scheme : {"http://", "https://", "ftp://"}) {
        // A scheme with nothing after it is not browsable. The length test also keeps the index in
        // the comparison below within the text.
        if (text.size() <= scheme.size())
            continue;
        bool same = true;
        for (size_t i = 0; same && i < scheme.size(); ++i)
            same = std::tolower(static_cast<unsigned char>(text[i])) == scheme[i];
        if (same)
            return true;
    }
    return false;
}

// --- menus ----------------------------------------------------------------------------------

RcString commandText(ViewerCommand command)
{
    switch (command) {
    case ViewerCommand::Find:
        return sj("検索...(&F)\tCtrl+F");
    case ViewerCommand::FindNext:
        return sj("次を検索(&N)\tF3");
    case ViewerCommand::FindPrevious:
        return sj("前を検索(&P)\tShift+F3");
    case ViewerCommand::LookupHost:
        return sj("ホスト名の照会(&L)\tF2");
    case ViewerCommand::BrowseUrl:
        return sj("URLをブラウズ(&B)");
    case ViewerCommand::BrowseHost:
        return sj("ホストをブラウズ(&W)");
    case ViewerCommand::BrowseReferer:
        return sj("Refererをブラウズ(&N)");
    case ViewerCommand::Refresh:
        return sj("再読込(&E)");
    case ViewerCommand::Settings:
        return sj("設定(&S)");
    case ViewerCommand::Copy:
        return sj("コピー(&C)\tCtrl+C");
    case ViewerCommand::TrackDirectory:
        return sj("Directoryを追跡(&D)");
    case ViewerCommand::TrackUrl:
        return sj("URLを追跡(&U)");
    case ViewerCommand::TrackHost:
        return sj("Hostを追跡(&H)");
    case ViewerCommand::TrackUser:
        return sj("Userを追跡(&S)");
    case ViewerCommand::TrackReferer:
        return sj("Refererを追跡(&R)");
    case ViewerCommand::TrackKeyword:
        return sj("Keywordを追跡(&K)");
    default:
        return RcString();
    }
}

namespace {

// Empty text falls back to commandText, so a command that has no entry there must be given its
// text by the caller.
MenuEntry item(ViewerCommand command, bool enabled, const RcString &text = RcString())
{
    MenuEntry e;
    e.command = command;
    e.text = text.empty() ? commandText(command) : text;
    e.enabled = enabled;
    return e;
}

// A default-constructed entry stands for a separator.
MenuEntry separator()
{
    return MenuEntry();
}

} // namespace

std::vector<MenuEntry> sessionMenu(const SessionMenuState &s)
{
    const bool one = s.selected == 1;
    const bool any = s.selected > 0;
    // One entry serves both directions. It offers to expand when a single multi-host session is
    // selected, even while another network is expanded, and offers to collapse only when something
    // is expanded and the selection cannot be. expandOrCollapse decides by the same rule.
    const bool expandOne = one && s.multiHost;
    std::vector<MenuEntry> menu;
    menu.push_back(item(ViewerCommand::LookupHost, one && !s.browseMode));
    // Applies to the entry pushed last, so it has to follow that push_back directly.
    menu.back().isDefault = true;
    menu.push_back(item(ViewerCommand::BrowseHost, one && s.browseMode));
    menu.push_back(item(ViewerCommand::ExpandHosts, expandOne || s.expanded,
                        RcString(expandOne || !s.expanded ? sj("個々のホストに展開(&X)")
                                                          : sj("ホストの展開を戻す(&X)"))));
    menu.push_back(separator());
    menu.push_back(item(ViewerCommand::Refresh, true));
    menu.push_back(item(ViewerCommand::Statistics, true, RcString(sj("統計(&A)"))));
    menu.push_back(item(ViewerCommand::Settings, true));
    menu.push_back(separator());
    menu.push_back(item(ViewerCommand::Copy, any));
    menu.push_back(item(ViewerCommand::CopyRemoteIp, any, RcString(sj("RemoteIPをコピー"))));
    menu.push_back(
        item(ViewerCommand::CopySessionContent, any, RcString(sj("セッション内容をコピー"))));
    menu.push_back(separator());
    // Needs a uniform selection. With three rows selected, a privateCount of 0 gives an unchecked
    // entry and 3 a checked one, while 1 or 2 disables it, since togglePrivate could not tell
    // which way to go.
    menu.push_back(item(ViewerCommand::TogglePrivate,
                        any && (s.privateCount == 0 || s.privateCount == s.selected),
                        RcString(sj("プライベートとみなす"))));
    menu.back().checked = any && s.privateCount == s.selected;
    menu.push_back(separator());
    menu.push_back(item(ViewerCommand::TrackHost, one));
    menu.push_back(item(ViewerCommand::TrackUser, one && s.userGiven));
    return menu;
}

std::vector<MenuEntry> recordMenu(const RecordMenuState &s)
{
    const bool r = s.recordSelected;
    const bool target = r && s.target != TargetTest::NotTarget;
    std::vector<MenuEntry> menu;
    menu.push_back(item(ViewerCommand::Find, true));
    menu.push_back(item(ViewerCommand::FindNext, s.searchSet));
    menu.push_back(item(ViewerCommand::FindPrevious, s.searchSet));
    menu.push_back(separator());
    menu.push_back(item(ViewerCommand::BrowseUrl, r));
    menu.back().isDefault = true;
    menu.push_back(item(ViewerCommand::BrowseReferer, r && s.refererGiven));
    menu.push_back(separator());
    menu.push_back(item(ViewerCommand::Copy, r));
    menu.push_back(item(ViewerCommand::CopyUrl, r, RcString(sj("URLをコピー"))));
    menu.push_back(separator());
    // A record that counts only through its file type enables neither adding nor removing, yet the
    // tracking entries below stay available for it.
    menu.push_back(item(ViewerCommand::AddStatisticsTarget, r && s.target == TargetTest::NotTarget,
                        RcString(sj("統計の対象に追加"))));
    menu.push_back(item(ViewerCommand::RemoveStatisticsTarget, r && s.target == TargetTest::Target,
                        RcString(sj("統計の対象から除外"))));
    menu.push_back(separator());
    menu.push_back(item(ViewerCommand::TrackDirectory, target));
    menu.push_back(item(ViewerCommand::TrackUrl, target));
    menu.push_back(item(ViewerCommand::TrackReferer, target && s.refererGiven));

    // Without keywords this is a disabled plain entry, with one it acts directly through index 0,
    // and with several it opens a submenu.
    MenuEntry keyword = item(ViewerCommand::TrackKeyword, target && !s.keywords.empty());
    if (s.keywords.size() > 1) {
        // A list of 40 keywords shows the first 32, framed above and below by the note and a
        // separator, which makes 36 entries in the submenu.
        const bool cut = s.keywords.size() > kMaxKeywordItems;
        const size_t n = std::min(s.keywords.size(), kMaxKeywordItems);
        auto note = [] {
            MenuEntry e = item(ViewerCommand::TrackKeyword, false, RcString(sj(kSearchOpen)));
            return e;
        };
        if (cut) {
            keyword.submenu.push_back(note());
            keyword.submenu.push_back(separator());
        }
        for (size_t i = 0; i < n; ++i) {
            MenuEntry k = item(ViewerCommand::TrackKeyword, target, s.keywords[i]);
            // The position in the keyword list, not in the submenu, where a cut list has two
            // entries ahead of it. trackFromRecord uses it to index the list again.
            k.index = int(i);
            keyword.submenu.push_back(k);
        }
        if (cut) {
            keyword.submenu.push_back(separator());
            keyword.submenu.push_back(note());
        }
    } else if (s.keywords.size() == 1) {
        keyword.index = 0;
    }
    menu.push_back(std::move(keyword));
    return menu;
}

// --- the commands ---------------------------------------------------------------------------

ViewerCommands::ViewerCommands(ViewerModel &model, LogSearch &search, ViewerWindowPort &window,
                               ProfileFile &viewerSettings)
    : m_model(model), m_search(search), m_window(window), m_settings(viewerSettings)
{
}

void ViewerCommands::readServerUrls()
{
    m_urls.read(m_settings);
}

// Null for an empty selection as well as for several rows, so commands that need exactly one
// session can test just the pointer.
const Session *ViewerCommands::singleSelectedSession() const
{
    const std::vector<int> &rows = m_model.selectedSessionRows();
    return rows.size() == 1 ? &m_model.shownSession(rows.front()) : nullptr;
}

SessionMenuState ViewerCommands::sessionMenuState() const
{
    SessionMenuState s;
    const std::vector<int> &rows = m_model.selectedSessionRows();
    s.selected = int(rows.size());
    s.browseMode = m_model.detail().browseMode;
    s.expanded = m_model.expandedNetwork() != ViewerModel::kNothingExpanded;
    for (int row : rows) {
        const Session &session = m_model.shownSession(row);
        if (m_model.services().isPrivateHost(HostKey(session.address, session.hostName)))
            ++s.privateCount;
    }
    // These two flags describe one session and keep their defaults for any other selection, which
    // disables the entries that depend on them.
    if (const Session *one = singleSelectedSession()) {
        s.multiHost = one->multiHost;
        s.userGiven = givenText(one->user);
    }
    return s;
}

RecordMenuState ViewerCommands::recordMenuState() const
{
    RecordMenuState s;
    s.searchSet = !m_model.search().text.empty();
    const LogRecord *r = m_model.selectedRecord();
    s.recordSelected = r != nullptr;
    if (r) {
        s.refererGiven = givenText(r->referer);
        s.target = m_statistics->targetTest(r->server, r->path());
        // Keywords are requested only under the conditions that can enable the keyword entry;
        // otherwise the list stays empty.
        if (s.target != TargetTest::NotTarget && s.refererGiven)
            s.keywords = m_statistics->keywords(r->referer);
    }
    return s;
}

void ViewerCommands::runSessionCommand(ViewerCommand command, int)
{
    WaitCursor wait(m_model.view());
    // Used by the two tracking cases alone. They do nothing when it is null, in line with their
    // disabled entries; the other handlers find their own selection.
    const Session *one = singleSelectedSession();
    switch (command) {
    case ViewerCommand::LookupHost:
    case ViewerCommand::BrowseHost:
        lookupOrBrowse();
        return;
    case ViewerCommand::ExpandHosts:
        expandOrCollapse();
        return;
    case ViewerCommand::Refresh:
        m_window.refresh();
        return;
    case ViewerCommand::Statistics:
        showStatistics();
        return;
    case ViewerCommand::Settings:
        openSettings();
        return;
    case ViewerCommand::Copy:
        copySelectedSessions();
        return;
    case ViewerCommand::CopyRemoteIp:
        copyRemoteIps();
        return;
    case ViewerCommand::CopySessionContent:
        copySessionContent();
        return;
    case ViewerCommand::TogglePrivate:
        togglePrivate();
        return;
    case ViewerCommand::TrackHost:
        if (one)
            m_statistics->trackTarget(TrackKind::Host, one->server,
                                      hostText(one->address, one->hostName));
        return;
    case ViewerCommand::TrackUser:
        if (one && givenText(one->user))
            m_statistics->trackTarget(TrackKind::User, one->server, one->user);
        return;
    default:
        return;
    }
}

void ViewerCommands::runRecordCommand(ViewerCommand command, int index)
{
    // The search commands are finished in this first switch, before the wait cursor is set up, so
    // the find dialog does not open under it. Everything else falls out through the default to the
    // second switch.
    switch (command) {
    case ViewerCommand::Find:
        // The search starts only when the dialog reports true.
        if (m_search.openFindDialog(m_window))
            m_search.findNext(false);
        return;
    case ViewerCommand::FindNext:
    case ViewerCommand::FindPrevious:
        m_search.findAgain(m_window, command == ViewerCommand::FindPrevious);
        return;
    default:
        break;
    }
    WaitCursor wait(m_model.view());
    switch (command) {
    case ViewerCommand::BrowseUrl:
        browseSelectedRecord();
        return;
    case ViewerCommand::BrowseReferer:
        openReferer();
        return;
    case ViewerCommand::Copy:
        copySelectedRecord();
        return;
    case ViewerCommand::CopyUrl:
        copyUrl();
        return;
    case ViewerCommand::AddStatisticsTarget:
        changeTarget(true);
        return;
    case ViewerCommand::RemoveStatisticsTarget:
        changeTarget(false);
        return;
    case ViewerCommand::TrackDirectory:
    case ViewerCommand::TrackUrl:
    case ViewerCommand::TrackReferer:
    case ViewerCommand::TrackKeyword:
        trackFromRecord(command, index);
        return;
    default:
        return;
    }
}

void ViewerCommands::changeTarget(bool adding)
{
    const LogRecord *r = m_model.selectedRecord();
    if (!r)
        return;
    const TargetTest test = m_statistics->targetTest(r->server, r->path());
    // The same conditions as in the menu: adding requires a record that is no target yet, removing
    // one that is a target other than by file type.
    if (adding ? test != TargetTest::NotTarget : test != TargetTest::Target)
        return;
    if (adding)
        m_statistics->addTargetAddress(r->server, r->path());
    else
        m_statistics->removeTargetAddress(r->server, r->path());
    // The question appears only when counted results exist that the change has made stale; a
    // refusal leaves them as they are, but the target change stands.
    if (m_statistics->holdsResults() &&
        m_model.askYesNo(RcString(sj("アクセス統計を再集計しますか？"))))
        m_statistics->recount();
}

void ViewerCommands::trackFromRecord(ViewerCommand command, int index)
{
    const LogRecord *r = m_model.selectedRecord();
    // Tracking is limited to statistics targets, and the test is repeated here because the command
    // can run without the menu having checked it.
    if (!r || m_statistics->targetTest(r->server, r->path()) == TargetTest::NotTarget)
        return;
    switch (command) {
    case ViewerCommand::TrackDirectory:
        m_statistics->trackTarget(TrackKind::Directory, r->server,
                                  m_statistics->directoryKey(r->path()));
        return;
    case ViewerCommand::TrackUrl:
        m_statistics->trackTarget(TrackKind::Url, r->server, r->path());
        return;
    case ViewerCommand::TrackReferer:
        // The referer is tracked by the part before its query or fragment, so visits from one page
        // with different queries share a key.
        if (givenText(r->referer))
            m_statistics->trackTarget(TrackKind::Referer, r->server, r->referer.spanBefore("?#"));
        return;
    case ViewerCommand::TrackKeyword: {
        const std::vector<RcString> words = m_statistics->keywords(r->referer);
        // A negative index stands for the first keyword. The list is fetched anew, so an index
        // past its end, or an empty word, tracks nothing.
        const size_t i = index < 0 ? 0 : size_t(index);
        if (i < words.size() && !words[i].empty())
            m_statistics->trackTarget(TrackKind::Keyword, r->server, words[i]);
        return;
    }
    default:
        return;
    }
}

void ViewerCommands::lookupOrBrowse()
{
    // This is an index into sessions(), not a row of the shown list as the selection uses, and a
    // negative value means there is no current session.
    const int32_t current = m_model.currentSession();
    if (current < 0 || size_t(current) >= m_model.sessions().size())
        return;
    const Session &s = m_model.sessions()[size_t(current)];
    const HostKey host(s.address, s.hostName);
    RcString name;
    {
        // The inner scope limits this wait cursor to the lookup, so it is gone before the name is
        // shown or the browser opened.
        WaitCursor wait(m_model.view());
        name = m_model.services().lookupNow(host);
    }
    // The mode decides what the looked-up name is for: the view displays it, or it becomes the
    // address to browse.
    if (!m_model.detail().browseMode) {
        m_model.showLookedUpName(name);
        return;
    }
    const RcString url = hostBrowseUrl(name, s.address);
    if (url.empty())
        return; // no DNS name: nothing the browser should be sent to
    m_window.openWithShell(url);
}

void ViewerCommands::openReferer()
{
    const LogRecord *r = m_model.selectedRecord();
    if (!r || !givenText(r->referer) || !isBrowsableUrl(r->referer))
        return;
    // The referer is opened as logged, without the decoding that the CSV lines apply.
    m_window.openWithShell(r->referer);
}

void ViewerCommands::showStatistics()
{
    // Empty server and key leave the choice of target to the statistics window's own open-time
    // selection.
    m_statistics->trackTarget(TrackKind::OpenSelection, RcString(), RcString());
}

void ViewerCommands::openSettings(SettingsPage page, const RcString &server)
{
    m_window.openSettings(page, server);
    // Has to come after the sheet has closed, so that a URL entered there is found when browseUrl
    // asks m_urls again.
    readServerUrls();
}

void ViewerCommands::copySelectedSessions()
{
    std::vector<RcString> lines;
    const bool server = parseSettings().server;
    for (int row : m_model.selectedSessionRows())
        lines.push_back(sessionCsvLine(m_model.shownSession(row), m_model.services(), server));
    // With no row selected the clipboard keeps its previous content.
    if (!lines.empty())
        m_window.setClipboardText(joinLines(lines));
}

void ViewerCommands::copySelectedRecord()
{
    if (const LogRecord *r = m_model.selectedRecord())
        m_window.setClipboardText(recordCsvLine(*r, m_model.services(), parseSettings().server));
}

void ViewerCommands::copyRemoteIps()
{
    std::vector<RcString> lines;
    // One line for each selected row in the host form of the CSV lines; a host selected twice is
    // listed twice.
    for (int row : m_model.selectedSessionRows()) {
        const Session &s = m_model.shownSession(row);
        lines.push_back(hostText(s.address, s.hostName));
    }
    if (!lines.empty())
        m_window.setClipboardText(joinLines(lines));
}

void ViewerCommands::copySessionContent()
{
    std::vector<RcString> lines;
    const bool server = parseSettings().server;
    // Takes every record of the detail list, whatever is selected in it.
    for (size_t row = 0; row < m_model.detailRecords().size(); ++row)
        lines.push_back(recordCsvLine(m_model.detailRecord(int(row)), m_model.services(), server));
    if (!lines.empty())
        m_window.setClipboardText(joinLines(lines));
}

void ViewerCommands::copyUrl()
{
    if (const LogRecord *r = m_model.selectedRecord())
        m_window.setClipboardText(r->url());
}

void ViewerCommands::expandOrCollapse()
{
    const Session *one = singleSelectedSession();
    const bool expanding = one && one->multiHost;
    // Nothing can be expanded and nothing is expanded, so a new analysis would change nothing.
    if (!expanding && m_model.expandedNetwork() == ViewerModel::kNothingExpanded)
        return;
    // The session to select again: its start and its first record's host, server and user.
    Session remembered;
    const int32_t current = m_model.currentSession();
    const bool haveRemembered = current >= 0 && size_t(current) < m_model.sessions().size();
    // A copy, because the analysis below rebuilds the list and the old index or a reference into
    // it would no longer identify the session.
    if (haveRemembered)
        remembered = m_model.sessions()[size_t(current)];
    if (expanding)
        m_model.analyseDay(one->address & m_model.hostMask());
    else
        m_model.analyseDay(ViewerModel::kNothingExpanded);
    if (!haveRemembered)
        return;
    // Maps rows to session indexes. The remembered session is searched by content, and the first
    // match is selected; if regrouping left none, the selection stays as the analysis set it.
    const std::vector<int32_t> &shown = m_model.shownSessions();
    for (size_t row = 0; row < shown.size(); ++row) {
        const Session &s = m_model.sessions()[size_t(shown[row])];
        // The start alone is not enough, as sessions of different hosts or users can begin in the
        // same second.
        if (s.start == remembered.start && s.address == remembered.address &&
            s.hostName == remembered.hostName && s.server == remembered.server &&
            s.user == remembered.user) {
            m_model.selectSessionRows({int(row)}, int(row), int(row));
            return;
        }
    }
}

void ViewerCommands::togglePrivate()
{
    const std::vector<int> rows = m_model.selectedSessionRows();
    if (rows.empty())
        return;
    ViewerServices &services = m_model.services();
    int privateCount = 0;
    std::vector<HostKey> hosts;
    // The keys are collected and counted before anything is changed, so the direction rests on the
    // state of the whole selection.
    for (int row : rows) {
        const Session &s = m_model.shownSession(row);
        hosts.emplace_back(s.address, s.hostName);
        if (services.isPrivateHost(hosts.back()))
            ++privateCount;
    }
    if (privateCount != 0 && privateCount != int(rows.size()))
        return; // mixed: the item is disabled
    // The selection is uniform here, so three private rows of three mean removing and none of
    // three adding. The early return for no rows matters, since 0 of 0 would also read as
    // removing.
    const bool removing = privateCount == int(rows.size());
    for (const HostKey &host : hosts) {
        // Built-in private addresses are skipped in both directions, as they do not depend on the
        // editable list. Named hosts are not subject to this test.
        if (!host.isNamed() && isBuiltinPrivate(host.address))
            continue;
        // A host with a name is entered by that name, one without by its address as a network
        // entry.
        if (removing)
            services.removePrivate(host);
        else if (host.isNamed())
            services.addPrivate(PrivateEntry::hostName(host.hostName));
        else
            services.addPrivate(PrivateEntry::network(host.address));
    }
    services.savePrivateList();
    const int hostClass = m_model.hostClass();
    // The day is analysed again only for these two combinations of direction and host class, and
    // doing so also undoes an expanded network.
    if ((removing && hostClass == 2) || (!removing && hostClass == 1))
        m_model.analyseDay(ViewerModel::kNothingExpanded);
}

void ViewerCommands::browseSelectedRecord()
{
    if (const LogRecord *r = m_model.selectedRecord())
        browseUrl(r->server, r->url());
}

void ViewerCommands::browseUrl(const RcString &server, const RcString &url)
{
    RcString base = m_urls.baseFor(server);
    if (base.empty()) {
        // The question names the server only when the server setting is on; otherwise its place in
        // the text stays empty.
        const RcString shownServer = parseSettings().server ? server : RcString();
        if (!m_model.askYesNo(RcString::format(
                sj("サーバー%sのURLが設定されていません。設定しますか？"), shownServer.c_str())))
            return;
        // The server page with the server entered; a URL given there is browsed at once.
        openSettings(SettingsPage::ServerUrls, server);
        base = m_urls.baseFor(server);
        // Still no URL after the sheet, whether it was cancelled or left without one, so the
        // command ends without asking again.
        if (base.empty())
            return;
    }
    const RcString target = browseTarget(base, url);
    // Tested on the joined target, because the base is free text from the settings; a target that
    // fails is dropped without a message.
    if (isBrowsableUrl(target))
        m_window.openWithShell(target);
}

} // namespace bv
