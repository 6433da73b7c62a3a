// Start-up tuning of the memory allocator for documents of a million lines.
#pragma once

namespace tabulex {

// A document is a million small heap blocks; on 4 KiB pages the page faults and TLB misses
// cost more than the work itself. glibc backs its heap with transparent huge pages when the
// tunable glibc.malloc.hugetlb=1 is set, and tunables are read only at program start, so this
// re-executes the program once with the tunable added. Call it first thing in main(); it
// returns (doing nothing) when the tunable is already set or the re-execution is not possible.
void useLargePages(char** argv);

}  // namespace tabulex
