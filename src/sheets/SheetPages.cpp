#include "sheets/SheetPages.h"

namespace bv {

const std::array<SheetPageDef, kSettingPageCount> kSettingPages{{
    {SettingPage::Base, "CSettingBase", 107, "基本設定"},
    {SettingPage::Server, "CSettingServer", 171, "サーバーのURL"},
    {SettingPage::Private, "CSettingLocal", 144, "プライベートとみなすIPアドレス"},
    {SettingPage::Colors, "CSettingColor", 174, "ログの表示色"},
    {SettingPage::LatestLog, "CSettingManage", 173, "起動時のログファイル"},
    {SettingPage::PastLogs, "CSettingManage", 173, "過去ログの選択方法"},
    {SettingPage::History, "CSettingHistory", 139, "参照履歴の整理"},
    {SettingPage::System, "CSettingSystem", 158, "高度"},
}};

} // namespace bv
