#pragma once

#include "foundation/RcString.h"

#include <cstdint>
#include <string_view>

namespace bv {

struct LogRecord;
struct EngineOptions;
struct TargetSettings;

// The text analyses the key rules need from the referer, keyword and agent analysis: the
// search keyword of a referer, the Referer keys, the label of a status, the agent labels and
// URL text decoding. The engine holds one; the defaults below are the plain forms used until
// the analysis tables are installed (no keyword, no search sites, no agent rows, no status
// texts), so the engine can run on its own. TableKeyAnalysis answers from the tables.
// Its functions are called from several threads at once, so they must not change shared state.
class KeyAnalysis
{
public:
    virtual ~KeyAnalysis() = default;

    // The keyword of the referer, whole; empty when it has none.
    virtual RcString extractKeyword(const RcString &referer) const;
    // The key of the Referer target tab; empty keys are not classified. It must depend on the
    // record's referer alone: a classification pass computes it once per distinct referer.
    virtual RcString refererTargetKey(const LogRecord &record, const EngineOptions &options,
                                      const TargetSettings &settings) const;
    // "%d: %s" of a status and its text; with no text "(Unknown)" or an empty label.
    virtual RcString responseLabel(int status, bool showUnknown) const;
    // Escaped URL text turned into plain code page 932 text.
    virtual RcString decodeUrl(const RcString &text) const;
    // The key of the Referer detail view (GatherLocal, GatherReferer, OmitRefererQuery).
    virtual RcString refererDetailKey(const LogRecord &record, const EngineOptions &options,
                                      const TargetSettings &settings) const;
    // The Browser and OS view labels of an agent.
    virtual RcString browserLabel(std::string_view agent) const;
    virtual RcString systemLabel(std::string_view agent) const;

    // Changes whenever the answers may have changed (the tables were read again), so that
    // readers that remember answers know when to forget them. Numbers are never handed out
    // twice in a process, so an analysis made where another stood never shares its number.
    uint64_t generation() const { return m_generation; }

protected:
    void tablesChanged() { m_generation = nextGeneration(); }

private:
    static uint64_t nextGeneration();
    uint64_t m_generation = nextGeneration();
};

} // namespace bv
