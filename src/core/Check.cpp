/*
 * Ends the process at a failed check, reporting it first.
 */
#include "core/Check.h"

#include <cstdio>
#include <cstdlib>

namespace tabulex {

void checkFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    // abort() need not flush, so buffered text could be lost.
    std::fflush(stderr);
    std::abort();
}

}  // namespace tabulex
