/*
 * Builds pixel formats from channel masks, each channel's shift and loss taken from
 * ShiftAndLossOfMask.
 */
#include "export/core/PixelFormat.h"

#include "foundation/ChannelMask.h"

namespace exporter {

ChannelFormat ChannelFormatFromMask(uint32_t mask)
{
    const foundation::ChannelShift placed = foundation::ShiftAndLossOfMask(mask);
    return {mask, placed.shift, placed.loss};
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

// Green's 0x07E0 gives shift 5 and loss 8 − 6 = 2.
PixelFormat Rgb565Format() { return PixelFormatFromMasks(0xF800, 0x07E0, 0x001F); }

}  // namespace exporter
