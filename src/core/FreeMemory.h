// Giving the heap's free memory back to the system after a large text has been replaced.
#pragma once

#include <cstddef>

namespace tabulex {

// What is worth a trim: a few tens of MB, so that small edits never pay for one.
inline constexpr std::size_t kWorthGivingBack = 32u << 20;

// The bytes the heap holds free (glibc's mallinfo2: free chunks inside the heap); 0 where the
// allocator cannot tell.
std::size_t freeHeapBytes();

// When the heap holds more than `worthIt` bytes free, hands its free pages back to the system
// (malloc_trim) and returns true; otherwise, or where the allocator has no such call, does
// nothing and returns false. glibc keeps freed small blocks in the heap for reuse, so a million
// freed lines stay resident until trimmed.
bool giveBackFreeMemory(std::size_t worthIt = kWorthGivingBack);


}  // namespace tabulex
