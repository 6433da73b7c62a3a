// The libFuzzer entry of a target: runs its check and ends the process on a broken invariant,
// saying which (libFuzzer then keeps the input that did it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define TABULEX_FUZZ_TARGET(check)                                                       \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)    \
    {                                                                                    \
        const std::string failure = check({reinterpret_cast<const char*>(data), size}); \
        if (!failure.empty()) {                                                          \
            std::fprintf(stderr, "\nFUZZ FAILURE: %s\n", failure.c_str());               \
            std::abort();                                                                \
        }                                                                                \
        return 0;                                                                        \
    }
