#include "platform/LocalZone.h"

#include <ctime>

namespace bv {

int32_t localStandardOffset()
{
    tzset();
    // `timezone` is the standard offset in seconds west of UTC.
    return static_cast<int32_t>(-timezone);
}

} // namespace bv
