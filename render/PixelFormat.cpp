/*
 * Turns a surface's described format into per-channel masks, shifts and lost bits.
 */
#include "render/PixelFormat.h"

#include "foundation/ChannelMask.h"
#include "platform/display/PixelFormat.h"

namespace render {

bool ReadPixelFormat(const platform::Surface* surface, PixelFormat& format)
{
    if (!surface)
        return false;
    platform::SurfaceFormat described = platform::DescribeSurface(*surface);
    // This is refused before any field is written, so format keeps its old values when false is
    // returned.
    if (described.redMask == 0 || described.greenMask == 0 || described.blueMask == 0)
        return false;
    auto shiftAndLoss = [](uint32_t mask, int& shift, int& loss) {
        const foundation::ChannelShift channel = foundation::ShiftAndLossOfMask(mask);
        shift = channel.shift;
        loss = channel.loss;
    };
    format.bitsPerPixel = described.bitsPerPixel;
    format.redMask = described.redMask;
    format.greenMask = described.greenMask;
    format.blueMask = described.blueMask;
    shiftAndLoss(format.redMask, format.redShift, format.redLoss);
    shiftAndLoss(format.greenMask, format.greenShift, format.greenLoss);
    // For an RGB565 green mask of 0x07E0 this gives shift 5 and loss 2, by the header's
    // definitions.
    shiftAndLoss(format.blueMask, format.blueShift, format.blueLoss);
    return true;
}

}  // namespace render
