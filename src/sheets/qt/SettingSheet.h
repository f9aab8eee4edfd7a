#pragma once

#include "foundation/RcString.h"
#include "sheets/SettingsReport.h"
#include "sheets/qt/SettingsSheet.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bv {

class CSettingManage;
class CSettingServer;
class CSettingSystem;
class Hosts;
class ProfileFile;

// What the viewer settings sheet is opened with.
struct ViewerSheetContext
{
    ProfileFile *viewerSettings = nullptr; // read when a page is first shown, written on OK
    const ProfileFile *statisticsSettings = nullptr; // response texts of the colour page
    std::vector<RcString> viewerServers;             // the viewer's server list
    RcString currentLog;                             // cannot be removed from the history
    RcString serverName;                             // page 1 opened for this server
    Hosts *hosts = nullptr;                          // the database switch of page 7
    std::string hostDatabasePath;
};

// "Brisvaneの設定": the viewer's settings in eight pages. After OK, report() says what the
// viewer must refresh.
class CSettingSheet : public CSettingsSheetBase
{
    Q_OBJECT
public:
    CSettingSheet(QWidget *owner, ViewerSheetContext context);
    ~CSettingSheet() override;

    const ViewerSheetContext &context() const { return m_context; }
    ProfileFile &settings() const { return *m_context.viewerSettings; }
    const SettingsReport &report() const { return m_report; }
    void addReport(const SettingsReport &r) { bv::addReport(m_report, r); }

    // The server flag: from the settings at construction, then page 0's check box.
    bool serverFlag() const { return m_serverFlag; }
    void setServerFlag(bool on);

    // Opens CEditLocalDomain; nothing when cancelled (tests replace it).
    using LocalDomainEditor = std::function<std::optional<RcString>(QWidget *, const RcString &)>;
    LocalDomainEditor localDomainEditor;

    // The page memory of this sheet for the run.
    static SheetPageMemory &pageMemory();

protected:
    void confirmed() override;

private:
    ViewerSheetContext m_context;
    SettingsReport m_report;
    bool m_serverFlag = true;
    CSettingServer *m_serverPage = nullptr;
    CSettingSystem *m_systemPage = nullptr;
};

} // namespace bv
