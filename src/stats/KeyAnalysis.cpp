#include "stats/KeyAnalysis.h"

#include "foundation/UrlDecode.h"
#include "logs/LogRecord.h"

namespace bv {

RcString KeyAnalysis::extractKeyword(const RcString &) const
{
    return RcString();
}

RcString KeyAnalysis::refererTargetKey(const LogRecord &record, const EngineOptions &,
                                       const TargetSettings &) const
{
    if (record.referer.empty() || record.referer == "-")
        return RcString();
    return record.referer.spanBefore("?#");
}

RcString KeyAnalysis::responseLabel(int status, bool showUnknown) const
{
    return showUnknown ? RcString::format("%d: %s", status, "(Unknown)") : RcString();
}

RcString KeyAnalysis::decodeUrl(const RcString &text) const
{
    return decodeUrlText(text.view());
}

} // namespace bv
