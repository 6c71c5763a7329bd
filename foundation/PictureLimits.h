#pragma once

#include <cstdint>

// How large a picture the program takes in. Every decoder refuses a header that asks for
// more before it allocates anything: a few bytes of header must not cost gigabytes.

namespace foundation {

inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;
// A JPEG is decoded at up to an eighth of its size inside the DCT, so a larger one costs
// no more than the others' largest.
inline constexpr std::int64_t kMaxJpegPixels = 1'000'000'000;

}  // namespace foundation
