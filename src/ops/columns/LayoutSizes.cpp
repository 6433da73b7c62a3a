/*
 * Estimates a result's bytes from its character and line counts and throws std::bad_alloc when
 * they exceed available memory plus free swap.
 */
#include "ops/columns/LayoutSizes.h"

#include <fstream>
#include <string>

#include "core/Text.h"

namespace tabulex::ops {

namespace {

// MemAvailable and SwapFree of /proc/meminfo in bytes; 0 where they cannot be read.
std::size_t freeMemory()
{
    std::ifstream info("/proc/meminfo");
    std::string key, unit;
    unsigned long long value = 0;
    unsigned long long kb = 0;
    // Parsing ends near the first entry without a unit, such as HugePages_Total, which comes after
    // both keys.
    while (info >> key >> value >> unit) {
        if (key == "MemAvailable:" || key == "SwapFree:")
            kb += value;
    }
    return static_cast<std::size_t>(kb * 1024);
}

}  // namespace

void checkResultFits(std::size_t characters, std::size_t lines)
{
    const std::size_t bytes = addSize(mulSize(characters, sizeof(Char)), mulSize(lines, sizeof(Line)));
    const std::size_t available = freeMemory();
    if (available != 0 && bytes > available)
        throw std::bad_alloc();
}

}  // namespace tabulex::ops
