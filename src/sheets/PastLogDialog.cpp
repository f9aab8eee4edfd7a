/*
 * Keeps the choice made in the past-log dialog consistent with the log location. Each location
 * change recomputes which types are enabled, and a selected type that is no longer enabled is
 * cleared to -1. Accepting yields a choice only while a type is selected.
 */
#include "sheets/PastLogDialog.h"

#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"

namespace bv {

PastLogDialogRules::PastLogDialogRules(const ProfileFile &viewerSettings, int64_t now)
{
    const PastLogChoice choice = readPastLogChoice(viewerSettings, now);
    m_type = choice.type;
    m_date = choice.date;
    const auto &count = settings::viewer::OldLogFileCount;
    // A missing key gives 5 here, whatever count the choice was read with.
    m_fileCount = viewerSettings.hasKey(count.section, count.key) ? choice.fileCount : 5;
    // Must follow the assignment of m_type, because the recomputation may clear it.
    locationChanged(readLogLocation(viewerSettings, kOldLogSection));
}

void PastLogDialogRules::locationChanged(const LogLocation &location)
{
    m_location = location;
    recompute();
}

void PastLogDialogRules::recompute()
{
    for (int t = 0; t < 5; ++t)
        m_enabled[size_t(t)] = pastLogTypeEnabled(m_location, PastLogType(t));
    // The cleared type is not remembered, so a later location that enables it again does not
    // reselect it.
    if (m_type >= 0 && !m_enabled[size_t(m_type)])
        m_type = -1;
}

void PastLogDialogRules::choose(PastLogType type)
{
    if (typeEnabled(type))
        m_type = int(type);
}

RcString PastLogDialogRules::recentLabel() const
{
    return RcString::format(sj("%s分を追加して表示"), pastLogCountWord(m_location));
}

std::optional<PastLogChoice> PastLogDialogRules::accept(Prompter &prompter) const
{
    if (m_type < 0) {
        prompter.warn("Brisvane", sj("追加表示の指示が選択されていません。"));
        return std::nullopt;
    }
    return PastLogChoice{m_type, m_date, m_fileCount};
}

bool askForPastLogSetup(Prompter &prompter)
{
    return prompter.askYesNo("Brisvane",
                             sj("過去ログの情報設定が行われていません。設定を行いますか？"));
}

bool pastLogFolderSet(const ProfileFile &viewerSettings)
{
    return !viewerSettings.get(settings::viewer::OldLogDir).empty();
}

} // namespace bv
