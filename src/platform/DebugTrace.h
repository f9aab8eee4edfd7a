#pragma once

#include <functional>

namespace bv {

// The program's one debug-trace hook. By default it does nothing with its text; tests may
// install a receiver to see that a trace was made.
void debugTrace(const char *text);
// Installs the receiver (an empty function restores the default); returns the previous one.
std::function<void(const char *)> setDebugTraceReceiver(std::function<void(const char *)> f);

} // namespace bv
