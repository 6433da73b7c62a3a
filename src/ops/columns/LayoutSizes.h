// Sizes of lines built by joining and padding, computed without overflow.
#pragma once

#include <cstddef>
#include <limits>
#include <new>

namespace tabulex::ops {

// a + b; a size beyond any memory is reported as std::bad_alloc, as an allocation would be.
inline std::size_t addSize(std::size_t a, std::size_t b)
{
    if (a > std::numeric_limits<std::size_t>::max() - b)
        throw std::bad_alloc();
    return a + b;
}

inline std::size_t mulSize(std::size_t a, std::size_t b)
{
    if (b != 0 && a > std::numeric_limits<std::size_t>::max() / b)
        throw std::bad_alloc();
    return a * b;
}

}  // namespace tabulex::ops
