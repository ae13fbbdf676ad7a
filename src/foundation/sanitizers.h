#pragma once
// OSTRELLE_ASAN is defined when the unit is built with AddressSanitizer.
// GCC says so by __SANITIZE_ADDRESS__; clang before 16 only through
// __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define OSTRELLE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTRELLE_ASAN 1
#endif
#endif
