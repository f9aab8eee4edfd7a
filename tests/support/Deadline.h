#pragma once

#include <chrono>

namespace bv::test {

// How long a test waits for another thread before it counts the wait as failed. Far above any
// normal run, sanitizers included, so it only ends a test that would otherwise hang.
inline constexpr std::chrono::seconds kWaitDeadline{30};

} // namespace bv::test
