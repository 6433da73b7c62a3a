// Sizes of lines built by joining and padding: computed without overflow, and checked against
// the memory the machine has before the lines are built.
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

// Throws std::bad_alloc when a result of `characters` characters in `lines` lines would not fit
// in the memory that is free, so that a run asked for more than there is (blanks by the billion)
// ends with a message before it has exhausted the machine. Does nothing where the free memory
// cannot be known.
void checkResultFits(std::size_t characters, std::size_t lines);

}  // namespace tabulex::ops
