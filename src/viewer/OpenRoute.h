#pragma once

namespace bv {

// How the shown log was opened, which is what Refresh does again.
enum class OpenRoute
{
    None,      // nothing to repeat: the start-up mode asks, and nothing was loaded since
    Names,     // the names (or the typed path or pattern) loaded last
    LatestLog, // the newest log of the NewLog location
};

} // namespace bv
