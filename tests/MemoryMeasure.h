#pragma once

// The address sanitizer's shadow memory and quarantine make a process's resident size no
// measure of what the code under test keeps, and the address space it reserves up front does
// not fit under a limit. In that build the tests of memory bounds still run their work, for
// its answers and the sanitizer's checks, and leave the figures alone.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kMemoryMeasured = false;
#else
inline constexpr bool kMemoryMeasured = true;
#endif
