#pragma once

namespace bv {

// Thrown when memory cannot be allocated; caught once around the main window's loop.
enum FatalError
{
    OutOfMemory = 0
};

} // namespace bv
