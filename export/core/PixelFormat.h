#pragma once

#include <cstdint>

// How a 16-bit render-target pixel holds its red, green and blue bits.

namespace exporter {

struct ChannelFormat {
    uint32_t mask = 0;
    int shift = 0;  // zero bits below the mask
    int loss = 0;   // 8 minus the number of one bits in the mask
};

struct PixelFormat {
    int bitsPerPixel = 16;
    ChannelFormat red;
    ChannelFormat green;
    ChannelFormat blue;
};

// Shift and loss counted from a mask: the zero bits below it, then its run of one bits.
ChannelFormat ChannelFormatFromMask(uint32_t mask);
PixelFormat PixelFormatFromMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask, int bitsPerPixel = 16);

// The back buffer's format: masks 0xF800, 0x07E0, 0x001F.
PixelFormat Rgb565Format();

// The 8-bit component: masked, shifted down, then up by the loss with zeros below,
// so a 5-bit 31 becomes 248 and a 6-bit 63 becomes 252.
inline uint8_t Component(uint16_t pixel, const ChannelFormat& channel)
{
    uint32_t value = (pixel & channel.mask) >> channel.shift;
    value = channel.loss >= 0 ? value << channel.loss : value >> -channel.loss;
    return static_cast<uint8_t>(value);
}

}  // namespace exporter
