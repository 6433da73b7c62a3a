// Whether the tests run under AddressSanitizer and UndefinedBehaviorSanitizer
// (scripts/sanitized-tests.sh sets TABULEX_SANITIZED_TESTS). A test that limits a program's
// address space, or measures the memory it takes, cannot run there: the sanitizers reserve
// terabytes of address space for their shadow memory and hold freed blocks back for a while.
// Such a test skips itself there, saying why.
#pragma once

#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

inline bool underSanitizers()
{
    const char* set = std::getenv("TABULEX_SANITIZED_TESTS");
    return set && *set && std::string_view(set) != "0";
}

// In a test's body: the rest of the test is skipped under the sanitizers, with the reason.
#define SKIP_UNDER_SANITIZERS(why)                                  \
    do {                                                            \
        if (underSanitizers())                                      \
            GTEST_SKIP() << "not under the sanitizers: " << (why);  \
    } while (0)
