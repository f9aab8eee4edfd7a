/*
 * Answers each key question from the tables held in m_tables at the time of the call, so after a
 * reload the next answer comes from the new tables. The two referer methods share refererKey and
 * differ only in the variant they pass.
 */
#include "stats/TableKeyAnalysis.h"

#include "logs/LogRecord.h"
#include "stats/TargetSettings.h"

namespace bv {

RcString TableKeyAnalysis::extractKeyword(const RcString &referer) const
{
    return m_tables.keyword(referer.view());
}

RcString TableKeyAnalysis::refererTargetKey(const LogRecord &record, const EngineOptions &options,
                                            const TargetSettings &settings) const
{
    // The domains come from the caller's settings, not from the tables, so reload does not affect
    // them.
    return refererKey(record, RefererVariant::Target, options, settings.domains, m_tables.sites());
}

RcString TableKeyAnalysis::responseLabel(int status, bool showUnknown) const
{
    return m_tables.response(status, showUnknown);
}

RcString TableKeyAnalysis::refererDetailKey(const LogRecord &record, const EngineOptions &options,
                                            const TargetSettings &settings) const
{
    return refererKey(record, RefererVariant::Detail, options, settings.domains, m_tables.sites());
}

RcString TableKeyAnalysis::browserLabel(std::string_view agent) const
{
    return m_tables.browser(agent);
}

RcString TableKeyAnalysis::systemLabel(std::string_view agent) const
{
    return m_tables.system(agent);
}

} // namespace bv
