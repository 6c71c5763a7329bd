#pragma once

#include <cstdint>

namespace platform {

class Surface;

// What a surface says about its pixels: bits per pixel and the colour masks.
struct SurfaceFormat {
    int bitsPerPixel = 0;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

// Every surface of ours is RGB565.
SurfaceFormat DescribeSurface(const Surface& surface);

}  // namespace platform
