#pragma once

#include <cstdint>

// The guarded allocator for everything exchanged with the codec library. A block is
// "GMEM", the signed payload size, the payload and "GEND" right after it (not aligned);
// a released block's head reads "GFRE". Messages go to standard output; rejected blocks
// are kept (leaked) rather than released.

namespace foundation {

// Blocks at or above this size are never accepted for release.
constexpr int32_t kGuardedBlockLimit = 100 * 1024 * 1024;

}  // namespace foundation

// Plain C linkage: both are also entries of the callback table handed to the codec.
extern "C" {
void* galloc(int32_t size);
int32_t gfree(void* payload);
}
