/*
 * Adds an allocator tunable to the environment and re-executes the running program, because glibc
 * reads tunables only at program start.
 */
#include "core/LargePages.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace tabulex {

void useLargePages(char** argv)
{
    constexpr const char* kTunable = "glibc.malloc.hugetlb";
    const char* current = std::getenv("GLIBC_TUNABLES");
    std::string tunables = current ? current : "";
    // Only the name is looked for, so a value already given stands, and the re-executed program
    // returns here instead of looping.
    if (tunables.find(kTunable) != std::string::npos || std::getenv("TABULEX_NO_LARGE_PAGES"))
        return;
    if (!tunables.empty())
        tunables += ':';
    tunables += std::string(kTunable) + "=1";
    if (::setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
    // Still here: the program goes on with the ordinary pages.
}

}  // namespace tabulex
