// Whether the program is built with a sanitizer that reserves a large shadow address space at
// start (AddressSanitizer, MemorySanitizer, ThreadSanitizer), or UndefinedBehaviorSanitizer.
#pragma once

namespace tabulex {

inline constexpr bool kSanitizedBuild =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(hwaddress_sanitizer) || __has_feature(undefined_behavior_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

}  // namespace tabulex
