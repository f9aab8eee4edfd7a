#pragma once

#include "stats/KeyAnalysis.h"
#include "stats/TextAnalysis.h"

namespace bv {

// The key analyses over the tables of the statistics settings file: search sites, agent
// patterns and response texts. The statistics window and the report command install one in
// the engine.
class TableKeyAnalysis final : public KeyAnalysis
{
public:
    explicit TableKeyAnalysis(const ProfileFile &profile) : m_tables(profile) {}

    const StatisticsAnalysis &tables() const { return m_tables; }
    // Reads the tables again: after the statistics settings changed.
    void reload()
    {
        m_tables.reload();
        tablesChanged();
    }

    RcString extractKeyword(const RcString &referer) const override;
    RcString refererTargetKey(const LogRecord &record, const EngineOptions &options,
                              const TargetSettings &settings) const override;
    RcString responseLabel(int status, bool showUnknown) const override;
    RcString refererDetailKey(const LogRecord &record, const EngineOptions &options,
                              const TargetSettings &settings) const override;
    RcString browserLabel(std::string_view agent) const override;
    RcString systemLabel(std::string_view agent) const override;

private:
    StatisticsAnalysis m_tables;
};

} // namespace bv
