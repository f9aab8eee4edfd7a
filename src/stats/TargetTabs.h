#pragma once

#include "foundation/RcString.h"
#include "stats/RecordKind.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace bv {

struct LogRecord;
struct EngineOptions;
struct TargetSettings;
class KeyAnalysis;

// The nine target tabs, in tab order.
enum class TargetTab : int
{
    Summary = 0,
    Directory = 1,
    URL = 2,
    Host = 3,
    User = 4,
    Referer = 5,
    Keyword = 6,
    Error = 7,
    Total = 8,
};
inline constexpr int kTargetTabCount = 9;

// What the detail tallies add per record of a class.
enum class ValueType : int
{
    Count = 0,
    Accesses = 1,
    Bytes = 2
};

// One class of a target tab: a (server, key) pair with its records and hits by host class.
struct ClassEntry
{
    RcString server;
    RcString key;
    std::vector<const LogRecord *> records; // a record may stand here more than once
    uint64_t globalHits = 0;
    uint64_t privateHits = 0;
    ValueType valueType = ValueType::Count;
};

// Classes are ordered by server, then key, each by unsigned bytes.
struct ClassKey
{
    RcString server;
    RcString key;
    friend bool operator<(const ClassKey &a, const ClassKey &b) noexcept
    {
        int c = RcString::compare(a.server, b.server);
        return c != 0 ? c < 0 : RcString::compare(a.key, b.key) < 0;
    }
};
using ClassTable = std::map<ClassKey, ClassEntry>;

// The classes of one target tab.
struct TargetResult
{
    ClassTable classes;
    bool needsClassification = true;
    // The classes the target list shows after the server and host class filters, in list
    // order; filled by the window.
    std::vector<const ClassEntry *> visible;

    size_t classCount() const { return classes.size(); }
    void reset()
    {
        visible.clear();
        classes.clear();
        needsClassification = true;
    }
};

// `directoryKey` (path, level): "/" at level 0, else the path up to and including its
// level-th '/' after the first byte (or its last one when it has fewer; "/" when none).
RcString directoryKey(std::string_view path, int level);
// The same key as a piece of `path` (or the literal "/"), for loops that must not allocate.
std::string_view directoryPrefix(std::string_view path, int level);
// `fileTypeKey` (url): "/" for a directory, else the lower-cased type of the last path element
// ('\' also separates elements); empty when there is none.
RcString fileTypeKey(std::string_view url);

// The keys the Keyword tab makes of one keyword: the keyword itself, or with splitting its
// words cut at runs of '+', each losing one leading and one trailing '"'.
std::vector<RcString> keywordKeys(const RcString &keyword, bool split);

// What a key rule may read: the options and target settings of the moment and the analyses.
struct KeyRuleContext
{
    const EngineOptions &options;
    const TargetSettings &settings;
    const KeyAnalysis &analysis;
};

// Receives the keys a rule gives for one record; `amount` is what the class's hit counter
// gains (1 but for the hourly Total records, which carry their counts).
class ClassSink
{
public:
    virtual void add(const RcString &key, KindMask mask, uint64_t amount = 1) = 0;

    virtual ~ClassSink() = default;
};

// Record fields a key rule may read. Rules are pure functions of these fields and the settings
// of the moment, so a classification pass computes the keys once per distinct field values.
enum RuleInput : unsigned
{
    InputRequest = 1, // request (URL, path, file type, directory)
    InputReferer = 2, // referer (referer keys, keywords)
    InputUser = 4,
    InputAgent = 8,
    InputHost = 16, // address and host name
    InputStatus = 32,
};
inline constexpr unsigned kInputsOfConditions = ~0u;
using KeyRule = void (*)(const KeyRuleContext &, const LogRecord &, ClassSink &);

// One row per target tab: the records it classifies, the filters that apply and its key rule.
struct TargetTabDef
{
    TargetTab tab;
    const char *defaultName; // section TargetTab, keys 1 to 9
    bool usesTotalRecords;   // TotalRecords instead of TargetRecords
    bool methodFilter;       // the method filter applies
    bool statusFilter;       // the status filter applies
    KeyRule keyRule;
    // The mask of every key the rule gives, each with an amount of 1; 0 when mask or amount
    // vary by record (the Total tab).
    KindMask keyMask;
    // When keyMask is set: the record fields the keys depend on besides `server` (RuleInput
    // bits, or kInputsOfConditions for the Summary tab).
    unsigned inputs;
};

// The inputs of the Summary tab: those of the groups' conditions.
unsigned summaryInputs(const TargetSettings &settings);
const TargetTabDef &targetTabDef(int tab);

} // namespace bv
