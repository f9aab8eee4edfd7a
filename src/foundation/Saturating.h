#pragma once

#include <cstdint>
#include <limits>

namespace bv {

// a + b held at the ends of int64_t instead of overflowing: byte sums of sizes taken from a
// log (each up to 2^63 - 1) must not wrap into negative totals.
inline int64_t saturatingAdd(int64_t a, int64_t b)
{
    int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

} // namespace bv
