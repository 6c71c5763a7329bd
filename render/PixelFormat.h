#pragma once

#include "platform/display/Surface.h"

#include <cstdint>

namespace render {

// A surface's pixel layout as the renderer and the capture read it: the masks with the
// shift and the lost bits of each channel.
struct PixelFormat {
    int bitsPerPixel = 0;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    int redShift = 0, greenShift = 0, blueShift = 0;  // zero bits below the mask
    int redLoss = 0, greenLoss = 0, blueLoss = 0;     // 8 minus the bits of the mask
};

// False without a surface or for a format with a zero mask.
bool ReadPixelFormat(const platform::Surface* surface, PixelFormat& format);

}  // namespace render
