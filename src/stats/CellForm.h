#pragma once

namespace bv {

// The two forms of a statistics list cell: drawn while the row is painted, text when it is
// asked for otherwise (copy, export, report). They differ only for host names and statuses.
enum class CellForm
{
    Drawn,
    Text
};

} // namespace bv
