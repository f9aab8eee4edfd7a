#pragma once

#include <cstdint>

namespace bv {

// The standard (not daylight-saving) offset of this computer's time zone in seconds east of
// UTC, read afresh from the environment (TZ) each call.
int32_t localStandardOffset();

} // namespace bv
