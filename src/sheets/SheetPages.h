#pragma once

#include <array>

namespace bv {

// The pages of the viewer settings sheet "Brisvaneの設定", in tab order.
enum class SettingPage
{
    Base = 0,      // CSettingBase, dialog 107
    Server = 1,    // CSettingServer, dialog 171
    Private = 2,   // CSettingLocal, dialog 144
    Colors = 3,    // CSettingColor, dialog 174
    LatestLog = 4, // CSettingManage for NewLog, dialog 173
    PastLogs = 5,  // CSettingManage for OldLog, dialog 173
    History = 6,   // CSettingHistory, dialog 139
    System = 7,    // CSettingSystem, dialog 158
};
inline constexpr int kSettingPageCount = 8;

struct SheetPageDef
{
    SettingPage page;
    const char *className;
    int dialog;
    const char *caption; // UTF-8: the tab's caption
};
extern const std::array<SheetPageDef, kSettingPageCount> kSettingPages;

// The page a sheet opens on: a requested page, or (-1) the page shown last in this run,
// initially the first. Each sheet class keeps one for the whole run.
class SheetPageMemory
{
public:
    int startPage(int requested, int pageCount) const
    {
        const int page = requested >= 0 ? requested : m_last;
        return page >= 0 && page < pageCount ? page : 0;
    }
    void shown(int page) { m_last = page; }
    int last() const { return m_last; }

private:
    int m_last = 0;
};

} // namespace bv
