#include "platform/PageMapping.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace bv {

void mapPagesNow(void *begin, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    // Whole pages inside the block only: the pages at its ends may belong to other blocks.
    static const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(page - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)bytes;
#endif
}

} // namespace bv
