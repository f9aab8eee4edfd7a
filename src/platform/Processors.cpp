/*
 * Counts the processors in this process's affinity mask, or the machine's when the mask cannot be
 * read.
 */
#include "platform/Processors.h"

#include <algorithm>
#include <sched.h>
#include <thread>

namespace bv {

int usableProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

} // namespace bv
