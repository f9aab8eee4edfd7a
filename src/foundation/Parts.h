#pragma once

#include <functional>

namespace bv {

// Runs work(part) for every part from 0 to parts - 1, each on a thread of its own (part 0 on
// the caller's thread), and returns once all have ended. Parts whose thread cannot be started
// run on the caller's thread after part 0. What a part throws is rethrown after every part
// has ended (the first part's exception when several throw).
void runParts(int parts, const std::function<void(int part)> &work);

} // namespace bv
