// TABULEX_CHECK(condition): an invariant a class states, checked after the changes that could
// break it. On in debug builds and wherever TABULEX_CHECKS is defined (the sanitized build the
// fuzzing and the sanitized tests use); elsewhere it compiles to nothing and the condition is
// never evaluated, so a check in a loop costs a release build nothing. A broken invariant
// prints what was checked and where, and aborts.
#pragma once

#if !defined(NDEBUG) || defined(TABULEX_CHECKS)
#define TABULEX_CHECKS_ON 1
#else
#define TABULEX_CHECKS_ON 0
#endif

namespace tabulex {

inline constexpr bool kChecksOn = TABULEX_CHECKS_ON;

[[noreturn]] void checkFailed(const char* condition, const char* file, int line);

}  // namespace tabulex

#if TABULEX_CHECKS_ON
#define TABULEX_CHECK(...) \
    ((__VA_ARGS__) ? static_cast<void>(0) : ::tabulex::checkFailed(#__VA_ARGS__, __FILE__, __LINE__))
#else
// Still compiled, so a check cannot go stale, but not evaluated.
#define TABULEX_CHECK(...) static_cast<void>(sizeof((__VA_ARGS__) ? 1 : 0))
#endif
