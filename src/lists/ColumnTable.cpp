/*
 * Keeps the headings and widths of a list's columns, starting from the built-in table and overlaid
 * by what a settings section stores. Column i uses key i + 1 in load and save alike, so the
 * built-in order fixes the key numbers.
 */
#include "lists/ColumnTable.h"

#include <cstdio>

namespace bv {

// The span is kept for builtInWidth, so the caller's table must outlive this object.
ColumnTable::ColumnTable(std::span<const settings::ColumnDefault> builtIn) : m_builtIn(builtIn)
{
    for (const auto &c : builtIn)
        columns.push_back({RcString(c.name), c.width});
}

void ColumnTable::load(const ProfileFile &file, const char *section)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        RcString stored = file.getStringAt(section, static_cast<int>(i + 1));
        if (stored.empty())
            continue;
        int width = 0;
        char heading[256] = {};
        // Width and heading are judged separately: "5000,Host" replaces the heading but leaves the
        // width as it was, and "120" changes the width alone.
        int items = std::sscanf(stored.c_str(), "%d,%255s", &width, heading);
        if (items >= 1 && width >= 0 && width <= settings::MaxColumnWidth)
            columns[i].width = width;
        if (items >= 2 && heading[0])
            columns[i].name = RcString(heading);
    }
}

bool ColumnTable::save(ProfileFile &file, const char *section, int skip) const
{
    bool ok = true;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (static_cast<int>(i) == skip)
            continue;
        RcString text = RcString::format("%d,%s", columns[i].width, columns[i].name.c_str());
        // The write stands before && ok, so one failure does not stop the later columns from being
        // written.
        ok = file.putStringAt(section, static_cast<int>(i + 1), text.view()) && ok;
    }
    return ok;
}

} // namespace bv
