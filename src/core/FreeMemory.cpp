/*
 * Measures the bytes that lie free in glibc's heap and trims it only above a threshold; where
 * mallinfo2 is unavailable the measure is 0, so nothing is trimmed.
 */
#include "core/FreeMemory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tabulex {

std::size_t freeHeapBytes()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return info.fordblks;
#else
    return 0;
#endif
}

bool giveBackFreeMemory(std::size_t worthIt)
{
#ifdef __GLIBC__
    if (freeHeapBytes() <= worthIt)
        return false;
    malloc_trim(0);
    return true;
#else
    (void)worthIt;
    return false;
#endif
}

}  // namespace tabulex
