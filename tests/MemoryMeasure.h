#pragma once

// The address sanitizer's shadow memory and quarantine make a process's resident size no
// measure of what the code under test keeps, and the address space it reserves up front does
// not fit under a limit. In that build the tests of memory bounds still run their work, for
// its answers and the sanitizer's checks, and leave the figures alone.
// Asked at run time: the test code itself compiles alike in both trees; only the libraries
// under test and the runtime linked in tell them apart.
extern "C" void __asan_init() __attribute__((weak));
inline const bool kMemoryMeasured = &__asan_init == nullptr;
