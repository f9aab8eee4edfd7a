/*
 * Some answers here are fixed, while others run the shared referer and agent code over empty
 * tables. Those tables are constant, which leaves the atomic generation counter as the only shared
 * state that changes.
 */
#include "stats/KeyAnalysis.h"

#include "foundation/UrlDecode.h"
#include "logs/LogRecord.h"
#include "stats/TargetSettings.h"
#include "stats/TextAnalysis.h"

#include <atomic>

namespace bv {

RcString KeyAnalysis::extractKeyword(const RcString &) const
{
    return RcString();
}

RcString KeyAnalysis::refererTargetKey(const LogRecord &record, const EngineOptions &,
                                       const TargetSettings &) const
{
    // Logs write "-" for a missing referer, so it gets the same empty key as no text.
    if (record.referer.empty() || record.referer == "-")
        return RcString();
    return record.referer.spanBefore("?#");
}

RcString KeyAnalysis::responseLabel(int status, bool showUnknown) const
{
    return showUnknown ? RcString::format("%d: %s", status, "(Unknown)") : RcString();
}

uint64_t KeyAnalysis::nextGeneration()
{
    // Atomic, so analyses made on different threads still get different numbers; the first is 1.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

RcString KeyAnalysis::decodeUrl(const RcString &text) const
{
    // Most texts have nothing to decode: they keep their buffer.
    if (decodesToItself(text.view()))
        return text;
    return decodeUrlText(text.view());
}

RcString KeyAnalysis::refererDetailKey(const LogRecord &record, const EngineOptions &options,
                                       const TargetSettings &settings) const
{
    // Built once, even when several threads arrive together, and only read afterwards.
    static const SearchSiteTable noSites;
    return refererKey(record, RefererVariant::Detail, options, settings.domains, noSites);
}

RcString KeyAnalysis::browserLabel(std::string_view agent) const
{
    static const AgentPatternTable noRows;
    return matchAgentPattern(noRows, agent);
}

RcString KeyAnalysis::systemLabel(std::string_view agent) const
{
    // A virtual call: a class that overrides only browserLabel changes this label too.
    return browserLabel(agent);
}

} // namespace bv
