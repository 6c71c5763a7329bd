#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace foundation {

// Clearing is a good part of drawing a frame. A value whose two bytes agree (black, the
// far depth) is written with the C library's wide stores; the plain loop is not vectorised
// at the optimisation level the program is built with.
inline void FillWords(uint16_t* words, size_t count, uint16_t value)
{
    if ((value >> 8) == (value & 0xFF))
        std::memset(words, value & 0xFF, count * sizeof(uint16_t));
    else
        std::fill_n(words, count, value);
}

}  // namespace foundation
