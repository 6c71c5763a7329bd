#pragma once

#include <cstdint>

// How large a picture the program takes in. Every decoder refuses a header that asks for
// more before it allocates anything: a few bytes of header must not cost gigabytes.

namespace foundation {

inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;

}  // namespace foundation
