/*
 * Searches the indexed log lines for a text and brings the hit into view, asking to widen the
 * display filters when the hit is hidden. The find dialog's choices pass through FindDialogFlow
 * into the model's SearchState, which findNext, findAgain and showRecord share: it holds the
 * search, the line position reached and the number of hits shown. For each line SearchMatcher runs
 * a cheap raw test, then parses the line and applies the full rule of the target. showSession goes
 * another way and looks for a session by host, server, user and start time.
 */
#include "viewer/LogSearch.h"

#include "foundation/TextFormat.h"
#include "foundation/UrlDecode.h"
#include "logs/LineParser.h"
#include "logs/LogReaders.h"
#include "logs/ParseSettings.h"
#include "platform/Progress.h"
#include "platform/TextCodec.h"
#include "viewer/ViewerModel.h"
#include "viewer/ViewerServices.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace bv {

namespace {

// searchTargetDef indexes this table with the enumerator's value, so the entries must keep the
// enum's order. All stands first because an index out of range falls back to entry 0.
const std::array<SearchTargetDef, kSearchTargetCount> kTargets = {{
    {SearchTarget::All, "すべて", "ログファイル中", false},
    {SearchTarget::Url, "URL （Query以外が一致）", "URL", true},
    {SearchTarget::Host, "Host （ＩＰアドレスが一致）", "Host", true},
    {SearchTarget::User, "User （完全一致）", "User", true},
    {SearchTarget::Request, "Request", "Request", false},
    {SearchTarget::Referer, "Referer", "Referer", false},
    {SearchTarget::Keyword, "Keyword （RefererのQuery部）", "Keyword", false},
    {SearchTarget::Agent, "Agent", "Agent", true},
}};

bool contains(std::string_view haystack, std::string_view needle)
{
    // An empty needle is found in any text, so a search text that decodes to nothing does not
    // exclude a line here.
    if (needle.empty())
        return true;
    return memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

// Whether decodeUrlText may change the text: it undoes backslash escapes, decodes only texts
// holding a '%', and ends a text at its first NUL. A text without these decodes to itself (up
// to the decoder's length limit), so a raw test stands for the decoded one.
bool needsDecoding(std::string_view text)
{
    // One pass with a byte table: this runs over every line a search reads.
    static constexpr std::array<bool, 256> kChanging = [] {
        std::array<bool, 256> t{};
        t['%'] = t['\\'] = t[0] = true;
        return t;
    }();
    // The cast matters: bytes of Japanese text from 0x80 up would be negative indexes where char
    // is signed.
    for (const char c : text)
        if (kChanging[static_cast<unsigned char>(c)])
            return true;
    return false;
}

// Lower-cases the ASCII letters of a code page 932 text in place, never the second byte of a
// double-byte character (as RcString::lower does it).
void lowerInPlace(char *text, size_t length)
{
    // The lead byte test skips the byte after it: in 0x83 0x41, one katakana character, the 0x41
    // looks like 'A' but must stay, or the character would turn into another.
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))
            ++i;
        else if (c >= 'A' && c <= 'Z')
            text[i] = char(c - 'A' + 'a');
    }
}

// decodeUrlText of the text, in the caller's buffer (no allocation per line): the same steps.
std::string_view decodeInto(char (&buffer)[UrlBufferSize], std::string_view text)
{
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    // The cut to the limit comes before the copy, so the copy fits the buffer however long the
    // logged text is.
    size_t n = std::min(text.size(), UrlTextLimit);
    std::memcpy(buffer, text.data(), n);
    n = unescapeBackslashHex(buffer, n);
    if (text.find('%') != std::string_view::npos)
        n = decodeUrlSegments(buffer, n);
    // Decoding can itself produce a NUL, from "%00" for instance, and the text ends there. The
    // view points into the caller's buffer and is valid only as long as that buffer lives and is
    // not refilled.
    return std::string_view(buffer, strnlen(buffer, n));
}

// Decodes into a stack buffer and searches there. With lowerCase only the text is lowered, so the
// needle must already be in lower case, as the SearchMatcher constructor makes it for Keyword.
bool decodedContains(std::string_view text, std::string_view needle, bool lowerCase = false)
{
    char buffer[UrlBufferSize];
    const std::string_view decoded = decodeInto(buffer, text);
    if (lowerCase)
        lowerInPlace(buffer, decoded.size());
    return contains(decoded, needle);
}

// The line without its line end.
std::string_view lineText(const Tokenizer &tokenizer)
{
    std::string_view line(tokenizer.lineStart(), tokenizer.lineLength());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

RcString lowered(RcString text)
{
    text.lower();
    return text;
}

} // namespace

const SearchTargetDef &searchTargetDef(SearchTarget target)
{
    const int i = static_cast<int>(target);
    return kTargets[i >= 0 && i < kSearchTargetCount ? size_t(i) : 0];
}

// The reverse of the table's order: the index of a target in a list becomes its enumerator, and an
// index such as -1 for no selection becomes All.
SearchTarget searchTargetAt(int index)
{
    return index >= 0 && index < kSearchTargetCount ? SearchTarget(index) : SearchTarget::All;
}

// --- matching -------------------------------------------------------------------------------

SearchMatcher::SearchMatcher(SearchTarget target, const RcString &serverText, const RcString &text,
                             bool serverSetting)
    : m_target(target), m_server(serverSetting ? serverText : RcString()), m_text(text)
{
    // The search text is prepared once here, so no line pays for it again. Targets that compare
    // decoded fields get a decoded needle, Host tries the text as a dotted address, and All, User
    // and Agent use m_text as typed. With the server setting off, m_server stays empty and match()
    // skips the server test.
    switch (target) {
    case SearchTarget::Url:
    case SearchTarget::Request:
    case SearchTarget::Referer:
        m_decoded = decodeUrlText(text.view());
        break;
    case SearchTarget::Keyword:
        m_decoded = lowered(decodeUrlText(text.view()));
        break;
    case SearchTarget::Host:
        m_address = parseDottedQuad(text.view());
        break;
    default:
        break;
    }
}

// A cheap test on the raw line that every matching line passes. A field without bytes that
// decoding could change decodes to itself, so the decoded text must stand in it as it is.
bool SearchMatcher::mayMatch(std::string_view line) const
{
    // All has nothing cheaper than its own rule, which match() applies to the raw line straight
    // afterwards. In this method true means only "perhaps", while false drops the line unparsed,
    // so a doubtful case must return true.
    if (m_target == SearchTarget::All)
        return true;
    // The rules that begin with "the line contains the text" (the URL's compares decoded texts).
    if (searchTargetDef(m_target).rawLineFirst && m_target != SearchTarget::Url)
        return contains(line, m_text.view());
    // The fields of an NCSA line, read without parsing it; other line forms are left to the
    // full rule.
    SearchFields fields;
    // A failed scan says nothing about a match, so the line goes on to the parser.
    if (!scanSearchFields(line.data(), line.size(), fields))
        return true;
    if (m_target == SearchTarget::Referer || m_target == SearchTarget::Keyword) {
        const std::string_view referer = fields.referer;
        if (m_target == SearchTarget::Referer)
            return needsDecoding(referer) ? decodedContains(referer, m_decoded.view())
                                          : contains(referer, m_decoded.view());
        // Keyword looks only behind the first '?'. It decodes even a text without escapes because
        // the comparison ignores ASCII case: "?q=ABC%20x" is searched as "q=abc x".
        const size_t q = referer.find('?');
        if (q == std::string_view::npos)
            return m_decoded.empty();
        return decodedContains(referer.substr(q + 1), m_decoded.view(), true);
    }
    // The request with its protocol: without escapes it decodes to itself.
    return needsDecoding(fields.request) || contains(fields.request, m_decoded.view());
}

// The full rule of each target. All reads the raw `line`; the other targets read m_record, so the
// line must have been parsed into it before.
bool SearchMatcher::recordMatches(std::string_view line) const
{
    const LogRecord &r = m_record;
    switch (m_target) {
    case SearchTarget::All:
        // The undecoded branch cuts the line at UrlTextLimit so that it sees the same stretch as
        // the decoder, and a hit does not depend on whether the line happens to hold an escape.
        return needsDecoding(line) ? decodedContains(line, m_text.view())
                                   : contains(line.substr(0, UrlTextLimit), m_text.view());
    case SearchTarget::Url: {
        // Equality, not containment, with both sides decoded: the search text "/a b" finds the
        // logged path "/a%20b".
        char buffer[UrlBufferSize];
        return decodeInto(buffer, r.path().view()) == m_decoded.view();
    }
    case SearchTarget::Host:
        // A dotted quad compares addresses, any other text the name the log gives.
        return m_address != kNoAddress ? r.hostName.empty() && r.address == m_address
                                       : !r.hostName.empty() && r.hostName == m_text;
    case SearchTarget::User:
        return r.user == m_text;
    case SearchTarget::Request:
        return decodedContains(r.request.view(), m_decoded.view());
    case SearchTarget::Referer:
        return decodedContains(r.referer.view(), m_decoded.view());
    case SearchTarget::Keyword: {
        // Works like the Keyword branch of mayMatch: without a '?' there is no query, and only an
        // empty search text matches.
        const char *q = std::strchr(r.referer.c_str(), '?');
        if (!q)
            return m_decoded.empty();
        return decodedContains(std::string_view(q + 1), m_decoded.view(), true);
    }
    case SearchTarget::Agent:
        return contains(r.agent.view(), m_text.view());
    }
    return false;
}

// Returns the parsed record or null. The pointer refers to the matcher's own m_record, which the
// next call overwrites, so a caller that keeps a hit has to copy it.
const LogRecord *SearchMatcher::match(Tokenizer &tokenizer)
{
    const std::string_view line = lineText(tokenizer);
    if (!mayMatch(line))
        return nullptr;
    // The line is parsed in place; the All rule reads it before.
    bool allMatched = false;
    if (m_target == SearchTarget::All) {
        allMatched = recordMatches(line);
        if (!allMatched)
            return nullptr;
    }
    // The record is reused from line to line, so it is emptied first and no field of the previous
    // line can linger.
    m_record.clear();
    parseLine(tokenizer, m_record, parseSettings());
    // The whole server name must be equal here, unlike the viewer's server filter in
    // passesViewerFilters, which compares prefixes.
    if (!m_server.empty() && !(m_record.server == m_server))
        return nullptr;
    // The empty view is enough because only the All rule reads the line, and that rule has already
    // run above.
    if (!allMatched && !recordMatches(std::string_view()))
        return nullptr;
    return &m_record;
}

// Tests a single line with a matcher built for this one call. `record` is written only on a match;
// a loop over many lines does better with one SearchMatcher, as in findNext, since the text is
// then prepared once.
bool searchMatch(Tokenizer &tokenizer, SearchTarget target, const RcString &serverText,
                 const RcString &text, LogRecord &record)
{
    SearchMatcher matcher(target, serverText, text, parseSettings().server);
    const LogRecord *found = matcher.match(tokenizer);
    if (!found)
        return false;
    record = *found;
    return true;
}

// --- the dialog -----------------------------------------------------------------------------

FindDialogFlow::FindDialogFlow(const SearchState &search, const Selector &servers,
                               bool serverSetting, const LogRecord *record)
    : m_servers(servers.items), m_serverEnabled(serverSetting),
      m_text(decodeUrlText(search.text.view())), m_target(search.target), m_record(record)
{
    // Entry 0 stands for all servers, and the code below relies on it being there, so an empty
    // list gets one.
    if (m_servers.empty())
        m_servers.push_back(RcString("All Servers"));
    m_serverIndex = 0;
    if (!search.serverText.empty()) {
        const int found = servers.find(search.serverText);
        // Only a position above 0 is a real server. Any other result keeps the remembered text as
        // free input, with index -1 to mark that the edit text counts.
        if (found > 0) {
            m_serverIndex = found;
        } else {
            m_serverIndex = -1;
            m_serverEdit = search.serverText;
        }
    }
}

void FindDialogFlow::setServer(int index, const RcString &editText)
{
    // An index outside the list becomes -1 and the typed text is kept; a valid one takes the
    // list's text, so the two members always agree after this call.
    m_serverIndex = index >= 0 && size_t(index) < m_servers.size() ? index : -1;
    m_serverEdit = m_serverIndex >= 0 ? m_servers[size_t(m_serverIndex)] : editText;
}

void FindDialogFlow::copyFromLog()
{
    if (!m_record)
        return;
    const LogRecord &r = *m_record;
    // Starts from "all servers" and scans from entry 1, so a record whose server is not in the
    // list leaves the choice at entry 0.
    m_serverIndex = 0;
    m_serverEdit = RcString();
    for (size_t i = 1; i < m_servers.size(); ++i)
        if (m_servers[i] == r.server) {
            m_serverIndex = int(i);
            break;
        }
    // Fills in the part of the record that the chosen target compares, decoded where the matcher
    // decodes too. All and Request both take the whole request.
    switch (m_target) {
    case SearchTarget::Url:
        m_text = decodeUrlText(r.path().view());
        break;
    case SearchTarget::Host:
        m_text = hostText(r.address, r.hostName);
        break;
    case SearchTarget::User:
        m_text = r.user;
        break;
    case SearchTarget::Referer:
        m_text = decodeUrlText(r.referer.view());
        break;
    case SearchTarget::Keyword: {
        const char *q = std::strchr(r.referer.c_str(), '?');
        m_text = q ? decodeUrlText(std::string_view(q + 1)) : RcString();
        break;
    }
    case SearchTarget::Agent:
        m_text = r.agent;
        break;
    default:
        m_text = decodeUrlText(r.request.view());
        break;
    }
}

namespace {

// The limit counts bytes, not characters: a text of 300 bytes keeps its first 255.
RcString cut255(const RcString &text)
{
    return text.size() <= 255 ? text : RcString(text.view().substr(0, 255));
}

} // namespace

FindDialogFlow::Result FindDialogFlow::confirm() const
{
    Result result;
    const RcString server = m_serverIndex >= 0 && size_t(m_serverIndex) < m_servers.size()
                                ? m_servers[size_t(m_serverIndex)]
                                : m_serverEdit;
    // The "All Servers" entry becomes an empty text, which the matcher takes as no restriction.
    // Both conditions are needed: the same words typed by hand have index -1 and are searched as a
    // server name.
    result.serverText = m_serverIndex == 0 && server == "All Servers" ? RcString() : cut255(server);
    result.text = cut255(m_text);
    result.target = m_target;
    return result;
}

// --- the search -----------------------------------------------------------------------------

LogSearch::LogSearch(ViewerModel &model, ViewerServices &services, ProgressFactory *progress)
    : m_model(model), m_services(services), m_progress(progress)
{
}

SearchState &LogSearch::state()
{
    return m_model.search();
}

const SearchState &LogSearch::state() const
{
    return m_model.search();
}

// Replaces the search but keeps the position, so the next findNext goes on from the line reached.
// The zeroed count makes a fruitless round report itself again.
void LogSearch::setSearch(const RcString &serverText, const RcString &text, SearchTarget target)
{
    SearchState &s = state();
    s.serverText = serverText;
    s.text = text;
    s.target = target;
    s.shownCount = 0;
}

const LogRecord *LogSearch::selectedRecord() const
{
    return m_model.selectedRecord();
}

// Runs the dialog on a copy of the current search. Cancelling returns false and leaves the state
// untouched.
bool LogSearch::openFindDialog(FindDialogPort &dialog)
{
    const LogRecord *record = selectedRecord();
    FindDialogFlow flow(state(), m_model.serverSelector(), parseSettings().server, record);
    if (!dialog.runFindDialog(flow))
        return false;
    FindDialogFlow::Result result = flow.confirm();
    // A host text is looked up first, and when the look-up gives a name or an address, that host's
    // own text replaces the input, in the form the Host rule compares. Otherwise the input stays.
    if (result.target == SearchTarget::Host && !result.text.empty()) {
        const HostKey host = m_services.findByName(result.text);
        if (host.isNamed() || host.address != kNoAddress)
            result.text = host.text();
    }
    SearchState &s = state();
    s.serverText = result.serverText;
    s.text = result.text;
    s.target = result.target;
    // The tag is the record's line position, as findNext sets it, so the search starts beside the
    // selected line.
    s.position = record ? record->tag : 0;
    s.shownCount = 0;
    return true;
}

void LogSearch::findAgain(FindDialogPort &dialog, bool backwards)
{
    // An empty text means there is nothing to repeat. The dialog then opens with the selected
    // record's server and request as a proposal, and the search runs only if it is confirmed.
    if (state().text.empty()) {
        if (const LogRecord *r = selectedRecord()) {
            SearchState &s = state();
            s.serverText = r->server;
            s.text = r->request;
            s.target = SearchTarget::Request;
        }
        if (!openFindDialog(dialog))
            return;
    }
    findNext(backwards);
}

// Tells whether the list's present filters would show the record. Server and user are compared as
// prefixes, so an empty filter text lets everything through.
bool LogSearch::passesViewerFilters(const LogRecord &r) const
{
    const RcString server = m_model.serverSelector().filterText();
    const RcString user = m_model.userSelector().filterText();
    auto startsWith = [](const RcString &text, const RcString &prefix) {
        return text.size() >= prefix.size() &&
               std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
    };
    if (!startsWith(r.server, server) || !startsWith(r.user, user))
        return false;
    const int hostClass = m_model.hostClass();
    if (hostClass == 0)
        return true;
    const bool isPrivate = m_services.isPrivateHost(HostKey(r.address, r.hostName));
    // Class 0 has returned above; 2 keeps the private hosts and any other value keeps the rest.
    return hostClass == 2 ? isPrivate : !isPrivate;
}

// Walks the line index from the current position, in either direction, to the next match that the
// viewer's filters let through. The position lives in the shared state, so each call continues
// where the last one stopped.
void LogSearch::findNext(bool backwards)
{
    SearchState &s = state();
    const LogSet *set = m_model.logSet();
    if (s.text.empty() || !set || set->lineIndex.empty())
        return;
    ViewerView &view = m_model.view();
    view.bringToFront();
    WaitCursor wait(view);

    const LinePosition size = LinePosition(set->lineIndex.size());
    // The position may come from another log set with more lines, so it is checked against this
    // index before use.
    if (s.position < 0 || s.position >= size)
        s.position = 0;
    const LinePosition start = s.position;
    const int step = backwards ? -1 : 1;

    SearchMatcher matcher(s.target, s.serverText, s.text, parseSettings().server);
    Tokenizer tokenizer(Tokenizer::kLogLineCapacity);
    IndexedLineReader reader(*set);
    bool haveMatch = false;
    LogRecord firstMatch;

    std::unique_ptr<ProgressWindow> progress;
    const auto began = std::chrono::steady_clock::now();
    int64_t steps = 0;
    for (;;) {
        // Steps first and tests afterwards, so the line already shown is not found again. With 5
        // lines and start 3, the forward order is 4, 0, 1, 2, and the backward order is 2, 1, 0,
        // 4.
        s.position += step;
        if (s.position < 0)
            s.position = size - 1;
        else if (s.position >= size)
            s.position = 0;
        // Once round the whole index: the start itself is not tested again.
        if (s.position == start)
            break;

        // The clock and the window are touched once in 1024 lines, which keeps their cost out of
        // the loop. This stands before the read so that lines that are skipped or do not match
        // count too.
        if ((++steps & 1023) == 0) {
            if (!progress && m_progress &&
                std::chrono::steady_clock::now() - began >= m_progressDelay) {
                progress = m_progress->create();
                progress->open(sj("ログの検索中..."), sj("ログを検索しています..."));
                progress->setRange(0, size);
            }
            if (progress) {
                progress->setPosition(steps);
                progress->pump();
                // An abort ends without a message and keeps the position, so the next search
                // resumes from there.
                if (progress->aborted()) {
                    progress->close();
                    return;
                }
            }
        }

        if (!reader.read(s.position, tokenizer))
            continue;
        const LogRecord *found = matcher.match(tokenizer);
        if (!found)
            continue;
        // The first match is kept even if the filters hide it, as the record to offer after the
        // loop. It is copied because the matcher reuses its record.
        if (!haveMatch) {
            firstMatch = *found;
            firstMatch.tag = s.position;
            haveMatch = true;
        }
        if (!passesViewerFilters(*found))
            continue;
        LogRecord shown = *found;
        shown.tag = s.position;
        // The window goes away before the hit is shown; the reset also keeps the code after the
        // loop from closing it a second time.
        if (progress) {
            progress->close();
            progress.reset();
        }
        if (m_model.showRecord(shown, true)) {
            ++s.shownCount;
            return;
        }
        break;
    }
    if (progress)
        progress->close();

    // A hit of this search was already shown, so coming round without another one ends quietly
    // instead of claiming that nothing was found.
    if (s.shownCount != 0)
        return;
    if (haveMatch) {
        if (!m_model.askYesNo(RcString::format(
                sj("%sは非表示になっています。表示条件を広げて表示しますか？"), sj("ログ"))))
            return;
        // Widening comes before showing, since the record was hidden by the filters that this call
        // relaxes.
        m_model.widenFilters();
        if (m_model.showRecord(firstMatch, false))
            ++s.shownCount;
        return;
    }
    warnNotFound();
}

void LogSearch::warnNotFound()
{
    const SearchState &s = state();
    RcString server;
    // The server is named only when the server setting is on, because only then did it restrict
    // the search.
    if (parseSettings().server && !s.serverText.empty())
        server = RcString::format(sj("%sの"), s.serverText.c_str());
    m_model.showWarning(RcString::format(sj("%sには%s'%s'が見つかりませんでした。"),
                                         sj(searchTargetDef(s.target).name), server.c_str(),
                                         s.text.c_str()));
}

// Shows a record for other callers and counts it like a hit, so a later findNext that finds
// nothing more stays quiet.
const LogRecord *LogSearch::showRecord(const LogRecord &record, bool sameFile)
{
    const LogRecord *shown = m_model.showRecord(record, sameFile);
    if (shown)
        ++state().shownCount;
    return shown;
}

// Finds the session that belongs to `r` and selects its row. The record's status serves as a
// length in seconds here: it sets how long after the record's time the session may begin.
void LogSearch::showSession(const LogRecord &r)
{
    ViewerView &view = m_model.view();
    view.bringToFront();
    const LogSet *set = m_model.logSet();
    const int32_t t = secondOfDay(r.dateTime);
    const int32_t d = r.status;
    bool asked = false;
    if (set) {
        for (size_t day = 0; day < set->days.size(); ++day) {
            const DayKey &k = set->days[day].key;
            if (k.year != r.dateTime.year || k.month != r.dateTime.month || k.day != r.dateTime.day)
                continue;
            WaitCursor wait(view);
            // The day is analysed only when it is not the selected one; the sessions are read
            // after that, so they belong to this day.
            if (int(day) != m_model.selectedDay()) {
                m_model.selectDay(int(day));
                m_model.analyseDay(ViewerModel::kNothingExpanded);
            }
            const HostRule rule = m_model.hostRule();
            const std::vector<Session> &sessions = m_model.sessions();
            int32_t found = -1;
            for (size_t i = 0; i < sessions.size(); ++i) {
                const Session &s = sessions[i];
                const int32_t begin = secondOfDay(s.start);
                // Sessions with count 0 are passed over. With t = 3600 and d = 60, a start from
                // 3600 to 3660 fits; the sum is formed in 64 bits so that a large d cannot
                // overflow.
                if (s.count != 0 && isSameHost(s, r, rule) && s.server == r.server &&
                    s.user == r.user && t <= begin && int64_t(begin) <= int64_t(t) + d) {
                    found = int32_t(i);
                    break;
                }
            }
            if (found < 0)
                continue; // another entry of the same day may hold it
            // The first attempt looks among the rows now shown. If the session is hidden, the user
            // is asked once, the filters are widened, and the second attempt looks again; it gives
            // up quietly if the row is still not there.
            for (int attempt = 0; attempt < 2; ++attempt) {
                const std::vector<int32_t> &shown = m_model.shownSessions();
                const auto it = std::find(shown.begin(), shown.end(), found);
                if (it != shown.end()) {
                    const int row = int(it - shown.begin());
                    m_model.selectSessionRows({row}, row, row);
                    view.focusSessionList();
                    return;
                }
                if (attempt == 1 || asked)
                    return;
                asked = true;
                if (!m_model.askYesNo(RcString::format(
                        sj("%sは非表示になっています。表示条件を広げて表示しますか？"),
                        sj("セッション"))))
                    return;
                m_model.widenFilters();
            }
            return;
        }
    }
    // Reached when there is no log set or no entry of the record's date holds a fitting session.
    m_model.showWarning(RcString(sj("セッションが見つかりませんでした。")));
}

} // namespace bv
