#pragma once

namespace bv {

// The number of processors this process may run on (at least 1).
int usableProcessorCount();

} // namespace bv
