/*
 * Lists the tabs of the viewer settings sheet with their dialog numbers and captions.
 */
#include "sheets/SheetPages.h"

namespace bv {

// Row order is tab order. Two rows share dialog 173, so only the page value tells them apart.
const std::array<SheetPageDef, kSettingPageCount> kSettingPages{{
    {SettingsPage::Basic, "CSettingBase", 107, "基本設定"},
    {SettingsPage::ServerUrls, "CSettingServer", 171, "サーバーのURL"},
    {SettingsPage::PrivateAddresses, "CSettingLocal", 144, "プライベートとみなすIPアドレス"},
    {SettingsPage::ListColors, "CSettingColor", 174, "ログの表示色"},
    {SettingsPage::LatestLog, "CSettingManage", 173, "起動時のログファイル"},
    {SettingsPage::PastLogs, "CSettingManage", 173, "過去ログの選択方法"},
    {SettingsPage::PathHistory, "CSettingHistory", 139, "参照履歴の整理"},
    {SettingsPage::System, "CSettingSystem", 158, "高度"},
}};

} // namespace bv
