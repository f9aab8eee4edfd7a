#pragma once

#include <cstddef>

namespace bv {

// Maps the pages of [begin, begin + bytes) of a block this process owns now, as the first
// writes would map them. A fresh block of tens of megabytes costs a page fault per page: threads
// that map parts of it at once pay them together. Where the system cannot, nothing happens and
// the writes map the pages as usual.
void mapPagesNow(void *begin, size_t bytes);

} // namespace bv
