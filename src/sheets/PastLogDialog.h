#pragma once

#include "logs/PastLogs.h"

#include <array>
#include <optional>

namespace bv {

class ProfileFile;

// The rules of the past-log dialog (dialog 155, "過去ログの追加表示").
class PastLogDialogRules
{
public:
    // Reads OldLog: the location, the stored choice (the number of files 5 when never
    // stored), `now` for a missing date.
    PastLogDialogRules(const ProfileFile &viewerSettings, int64_t now);

    // After the past-log settings changed ("過去ログ設定"): the location read again, the type
    // buttons and the label recomputed; a chosen type that became unavailable is cleared.
    void locationChanged(const LogLocation &location);

    bool typeEnabled(PastLogType type) const { return m_enabled[size_t(type)]; }
    // -1: no type chosen.
    int chosenType() const { return m_type; }
    void choose(PastLogType type);
    // "%s分を追加して表示" with "ファイル", "年", "ヶ月" or "日" (code page 932).
    RcString recentLabel() const;

    int fileCount() const { return m_fileCount; }
    // The spin control and the field: kept within 1 to 256.
    void setFileCount(long long count) { m_fileCount = clampPastFileCount(count); }
    int64_t date() const { return m_date; }
    void setDate(int64_t localMidnight) { m_date = localMidnight; }

    // OK: without a chosen type warns "追加表示の指示が選択されていません。" and keeps the
    // dialog (nothing); otherwise the choice to write.
    std::optional<PastLogChoice> accept(Prompter &prompter) const;

private:
    void recompute();

    LogLocation m_location;
    std::array<bool, 5> m_enabled{};
    int m_type = -1;
    int m_fileCount = 5;
    int64_t m_date = 0;
};

// Before the dialog opens: with no past-log folder, "過去ログの情報設定が行われていません。設定を
// 行いますか？"; true when the user wants to set it up now.
bool askForPastLogSetup(Prompter &prompter);
bool pastLogFolderSet(const ProfileFile &viewerSettings);

} // namespace bv
