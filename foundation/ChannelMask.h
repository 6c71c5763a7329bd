#pragma once

#include <bit>
#include <cstdint>

// How a colour channel sits in a packed pixel, counted from its bit mask.

namespace foundation {

struct ChannelShift {
    int shift = 0;  // zero bits below the mask
    int loss = 8;   // 8 minus the number of one bits in the mask
};

// A mask of no bits has shift 0 and loss 8: every component reads 0.
constexpr ChannelShift ShiftAndLossOfMask(std::uint32_t mask)
{
    if (mask == 0)
        return {};
    const int shift = std::countr_zero(mask);
    return {shift, 8 - std::countr_one(mask >> shift)};
}

}  // namespace foundation
