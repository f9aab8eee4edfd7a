#pragma once

#include "foundation/Ipv4.h"
#include "foundation/RcString.h"
#include "foundation/Tokenizer.h"
#include "logs/LogRecord.h"
#include "logs/LogSet.h"

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bv {

class ProgressFactory;
class ViewerModel;
class ViewerServices;
struct Selector;

// The fields a search looks in: the items of the dialog's target selector, in their order.
enum class SearchTarget
{
    All = 0,
    Url = 1,
    Host = 2,
    User = 3,
    Request = 4,
    Referer = 5,
    Keyword = 6,
    Agent = 7,
};
inline constexpr int kSearchTargetCount = 8;

struct SearchTargetDef
{
    SearchTarget target;
    const char *item; // the selector's item (UTF-8)
    const char *name; // the name in the not-found warning (UTF-8)
    // The rule begins with "the line contains the text": the raw line is tested first and
    // parsed only when it holds the text.
    bool rawLineFirst;
};
const SearchTargetDef &searchTargetDef(SearchTarget target);
// The target of a selector index; All for an index out of range.
SearchTarget searchTargetAt(int index);

// What the main window searches for, and where the next step starts.
struct SearchState
{
    RcString serverText; // matches limited to this server; empty for all
    RcString text;       // empty: no search set
    SearchTarget target = SearchTarget::All;
    LinePosition position = 0; // the lineIndex position the next step starts from
    int32_t shownCount = 0;    // accesses shown since the search was set
};

// One search's matching rule, prepared once (decoded and lower-cased texts, the host address)
// and applied line by line. The record it parses is its own and reused for every line.
class SearchMatcher
{
public:
    // `serverSetting`: whether the Server setting is on (only then the server text limits).
    SearchMatcher(SearchTarget target, const RcString &serverText, const RcString &text,
                  bool serverSetting);

    // The parsed record when the line in the tokenizer matches, else null. The line is
    // consumed (a full parse writes into it).
    const LogRecord *match(Tokenizer &tokenizer);

private:
    bool mayMatch(std::string_view line) const;
    bool recordMatches(std::string_view line) const;

    SearchTarget m_target;
    RcString m_server;  // empty when the server does not limit
    RcString m_text;    // as given
    RcString m_decoded; // decodeUrlText of the text (Url, Request, Referer, Keyword)
    Ipv4Address m_address = kNoAddress;
    LogRecord m_record;
};

// The matching rule of one line; true with the parsed record in `record`.
bool searchMatch(Tokenizer &tokenizer, SearchTarget target, const RcString &serverText,
                 const RcString &text, LogRecord &record);

// The search dialog's rules without its widgets: what it shows on opening, what "ログからコピー"
// puts into it and what OK gives.
class FindDialogFlow
{
public:
    struct Result
    {
        RcString serverText;
        RcString text;
        SearchTarget target = SearchTarget::All;
    };

    // `servers`: the main window's server selector; `record`: the record selected in the
    // record list, or null (then "ログからコピー" is disabled).
    FindDialogFlow(const SearchState &search, const Selector &servers, bool serverSetting,
                   const LogRecord *record);

    // What the controls show: the server items and the selected one (-1 with `serverEdit` in
    // the edit field), the text (decoded), the target.
    const std::vector<RcString> &serverItems() const { return m_servers; }
    int serverIndex() const { return m_serverIndex; }
    const RcString &serverEdit() const { return m_serverEdit; }
    bool serverEnabled() const { return m_serverEnabled; }
    const RcString &text() const { return m_text; }
    SearchTarget target() const { return m_target; }
    bool copyEnabled() const { return m_record != nullptr; }

    // The user's edits.
    void setServer(int index, const RcString &editText);
    void setText(const RcString &text) { m_text = text; }
    void setTarget(SearchTarget target) { m_target = target; }

    // "ログからコピー": the record's server, and its field for the selected target.
    void copyFromLog();
    // OK.
    Result confirm() const;

private:
    std::vector<RcString> m_servers;
    int m_serverIndex = 0;
    RcString m_serverEdit;
    bool m_serverEnabled = true;
    RcString m_text;
    SearchTarget m_target = SearchTarget::All;
    const LogRecord *m_record;
};

// Runs the search dialog over a flow; false when it was cancelled.
class FindDialogPort
{
public:
    virtual ~FindDialogPort() = default;
    virtual bool runFindDialog(FindDialogFlow &flow) = 0;
};

// The log search of the main window: the dialog's outcome, the steps through the whole log
// (findNext) and the jump to a visitor session. It works on the window's model, so the
// statistics window reaches the same operations as the window's keys and menus.
class LogSearch
{
public:
    // A pass that has run this long gets a progress window with its abort button.
    static constexpr std::chrono::milliseconds kProgressDelay{1000};

    LogSearch(ViewerModel &model, ViewerServices &services, ProgressFactory *progress);

    SearchState &state();
    const SearchState &state() const;

    // The statistics window's search: text, target and server; the count of shown accesses
    // starts again, the position stays.
    void setSearch(const RcString &serverText, const RcString &text, SearchTarget target);

    // Runs the dialog with the current search; on OK stores its settings (a Host text that is
    // a resolved name becomes that host as the log writes it), the position of the selected
    // record and a zero count. False when cancelled.
    bool openFindDialog(FindDialogPort &dialog);
    // F3 and Shift+F3: without a search text, first the dialog preset from the selected record
    // (its server and request, target Request); then the next or previous match.
    void findAgain(FindDialogPort &dialog, bool backwards);
    // The next (or previous) matching access after the position, shown with its session.
    void findNext(bool backwards);
    // The session of a visitor as the statistics window gives it: a Session record (first
    // access's date, time, host, server and user; `status` holds the duration in seconds).
    void showSession(const LogRecord &session);
    // An access as the statistics window gives it; the shown record, or null.
    const LogRecord *showRecord(const LogRecord &record, bool sameFile);

    void setProgressDelay(std::chrono::milliseconds delay) { m_progressDelay = delay; }

private:
    const LogRecord *selectedRecord() const;
    bool passesViewerFilters(const LogRecord &record) const;
    void warnNotFound();

    ViewerModel &m_model;
    ViewerServices &m_services;
    ProgressFactory *m_progress;
    std::chrono::milliseconds m_progressDelay = kProgressDelay;
};

} // namespace bv
