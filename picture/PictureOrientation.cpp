/*
 * Checks orientation tag values and turns a 32-bit pixel buffer upright. It walks the stored
 * buffer from a start index with one stride per upright column and one per upright row, both
 * chosen by the value. The output is written in 64 × 64 tiles.
 */
#include "picture/PictureOrientation.h"

#include <algorithm>
#include <cstring>

namespace picture {

bool IsOrientation(int orientation) { return orientation >= 1 && orientation <= 8; }

bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

void OrientPixels(const uint8_t* stored, int32_t width, int32_t height, int orientation, uint8_t* upright)
{
    // These are 64-bit so that indices such as w * h - 1 cannot overflow for large pictures.
    const int64_t w = width, h = height;
    const int64_t outWidth = SwapsSides(orientation) ? h : w;
    const int64_t outHeight = SwapsSides(orientation) ? w : h;

    // The stored pixel for upright (x, y) is at origin + x·stepX + y·stepY, in pixels.
    int64_t origin = 0, stepX = 1, stepY = w;
    switch (orientation) {
    case 2:
        origin = w - 1;
        stepX = -1;
        stepY = w;
        break;
    case 3:
        origin = w * h - 1;
        stepX = -1;
        stepY = -w;
        break;
    case 4:
        origin = (h - 1) * w;
        stepX = 1;
        stepY = -w;
        break;
    case 5:
        origin = 0;
        stepX = w;
        stepY = 1;
        break;
    // A quarter turn clockwise. For w 3 and h 2, upright (0, 0) is stored 3 (bottom left) and
    // upright (1, 0) is stored 0. So the upright top row is the stored left column, read upwards.
    case 6:
        origin = (h - 1) * w;
        stepX = -w;
        stepY = 1;
        break;
    case 7:
        origin = w * h - 1;
        stepX = -w;
        stepY = -1;
        break;
    case 8:
        origin = w - 1;
        stepX = w;
        stepY = -1;
        break;
    // Value 1 and anything outside 2 to 8 are copied straight, w · h · 4 bytes.
    default: std::memcpy(upright, stored, size_t(w) * size_t(h) * 4); return;
    }

    // Tiles keep the column walks of the quarter turns inside the cache.
    constexpr int64_t kTile = 64;
    for (int64_t ty = 0; ty < outHeight; ty += kTile)
        for (int64_t tx = 0; tx < outWidth; tx += kTile)
            for (int64_t y = ty; y < std::min(ty + kTile, outHeight); ++y) {
                uint8_t* out = upright + (y * outWidth + tx) * 4;
                // The stored index of upright (tx, y). It then moves by stepX for each upright
                // column.
                int64_t from = origin + tx * stepX + y * stepY;
                for (int64_t x = tx; x < std::min(tx + kTile, outWidth); ++x, from += stepX, out += 4)
                    std::memcpy(out, stored + from * 4, 4);
            }
}

}  // namespace picture
