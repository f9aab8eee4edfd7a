#pragma once

#include "foundation/RcString.h"

namespace bv {

struct LogRecord;
struct EngineOptions;
struct TargetSettings;

// The text analyses the key rules of the target tabs need from the referer, keyword and agent
// analysis: the search keyword of a referer, the Referer tab key, the label of a status, and
// URL text decoding. The engine holds one; the defaults below are the plain forms used until
// the analysis tables are installed (no keyword, the referer itself, no status texts), so the
// engine can run on its own.
class KeyAnalysis
{
public:
    virtual ~KeyAnalysis() = default;

    // The keyword of the referer, whole; empty when it has none.
    virtual RcString extractKeyword(const RcString &referer) const;
    // The key of the Referer target tab; empty keys are not classified.
    virtual RcString refererTargetKey(const LogRecord &record, const EngineOptions &options,
                                      const TargetSettings &settings) const;
    // "%d: %s" of a status and its text; with no text "(Unknown)" or an empty label.
    virtual RcString responseLabel(int status, bool showUnknown) const;
    // Escaped URL text turned into plain code page 932 text.
    virtual RcString decodeUrl(const RcString &text) const;
};

} // namespace bv
