#pragma once

#include <cstdint>

// Cameras store a photo's pixels as the sensor saw them and record in the EXIF orientation
// tag how to turn them for viewing. These turn a buffer of 32-bit pixels, top row first,
// into the upright picture that photo viewers show.

namespace picture {

// The tag's values: 1 upright; 2 mirrored left to right; 3 turned half round; 4 mirrored
// top to bottom; 5 mirrored along the main diagonal; 6 to be turned a quarter clockwise;
// 7 mirrored along the other diagonal; 8 to be turned a quarter anticlockwise.
constexpr int kUpright = 1;

// Whether `orientation` is one of the eight values.
bool IsOrientation(int orientation);

// Whether the upright picture's width is the stored height (values 5 to 8).
bool SwapsSides(int orientation);

// Writes the upright picture of `stored` (width × height pixels) to `upright`, which holds
// as many pixels and does not overlap `stored`. Its width is `height` when SwapsSides.
// Any value other than 2 to 8 copies the pixels as they are.
void OrientPixels(const uint8_t* stored, int32_t width, int32_t height, int orientation, uint8_t* upright);

}  // namespace picture
