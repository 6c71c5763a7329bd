#include "export/core/PixelFormat.h"

#include <bit>

namespace exporter {

ChannelFormat ChannelFormatFromMask(uint32_t mask)
{
    ChannelFormat channel;
    channel.mask = mask;
    if (mask == 0) {
        // No bits: every component reads 0.
        channel.loss = 8;
        return channel;
    }
    channel.shift = std::countr_zero(mask);
    channel.loss = 8 - std::countr_one(mask >> channel.shift);
    return channel;
}

PixelFormat PixelFormatFromMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask, int bitsPerPixel)
{
    PixelFormat format;
    format.bitsPerPixel = bitsPerPixel;
    format.red = ChannelFormatFromMask(redMask);
    format.green = ChannelFormatFromMask(greenMask);
    format.blue = ChannelFormatFromMask(blueMask);
    return format;
}

PixelFormat Rgb565Format() { return PixelFormatFromMasks(0xF800, 0x07E0, 0x001F); }

}  // namespace exporter
