#pragma once

#include "viewer/SettingsPort.h"

#include <array>

namespace bv {

inline constexpr int kSettingPageCount = 8;

// The pages of the viewer settings sheet "Brisvaneの設定", in tab order (SettingsPage).
struct SheetPageDef
{
    SettingsPage page;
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
