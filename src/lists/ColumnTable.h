#pragma once

#include "foundation/RcString.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsCatalogue.h"

#include <span>
#include <vector>

namespace bv {

// One column of a report list: heading (no blanks) and width in pixels.
struct ColumnDef
{
    RcString name;
    int width = 0;
};

// The columns of one list with their built-in values, read from and written back to the keys
// 1 … n of a settings section as "%d,%s" (width, heading).
class ColumnTable
{
public:
    explicit ColumnTable(std::span<const settings::ColumnDefault> builtIn);

    // A stored width is taken only within 0 … 2,048; a stored heading replaces the built-in one.
    void load(const ProfileFile &file, const char *section);
    // Writes every column; the column at `skip` (if any) keeps what the file has.
    bool save(ProfileFile &file, const char *section, int skip = -1) const;

    int builtInWidth(int column) const { return m_builtIn[static_cast<size_t>(column)].width; }
    std::vector<ColumnDef> columns;

private:
    std::span<const settings::ColumnDefault> m_builtIn;
};

} // namespace bv
