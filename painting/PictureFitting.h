#pragma once

#include "screen/ScreenElements.h"

#include <optional>

// Fitting the user's picture into the picture area and keeping the crop rectangle, the part
// that becomes the painting's picture, on it: the arithmetic alone, in screen pixels.

namespace painting {

using screen::Point;
using screen::Size;

// Pictures are kept within 593 by 385 of the picture area.
constexpr int kFitWidth = 593;
constexpr int kFitHeight = 385;
// Make Bigger stops one pixel later in height than fitting does.
constexpr int kBiggerHeightLimit = 386;

// Top-left corner that centres a picture of this size in the picture area.
Point CentredPosition(Size picture);
// Larger than 593 by 385 in either direction.
bool NeedsFitting(Size picture);
// Aspect kept, within 593 by 385: the longer side relative to that box becomes its limit.
Size FittedSize(Size picture);
// The crop offset kept on the picture: first not left of or above it, then not past its
// right or bottom edge (which wins when the picture is smaller than the crop).
Point ClampCrop(Point offset, Size picture, Size crop);
Point CentredCrop(Size picture, Size crop);
// The smallest size with the picture's aspect (as a 32-bit float) whose height covers the
// crop, starting from the crop width. Nothing for a picture without pixels, or when no
// width up to 2^20 would do.
std::optional<Size> CoverSize(Size picture, Size crop);
// Make Bigger's size, or nothing when it would leave the picture area.
std::optional<Size> BiggerSize(Size picture);
// Make Smaller's size, or nothing when it would be smaller than the crop (the caller then
// resizes to cover the crop instead).
std::optional<Size> SmallerSize(Size picture, Size crop);
// Where the crop frame element goes: its 2-pixel border sits outside the crop rectangle.
Point CropFramePosition(Point picture, Point offset);
// The offset that centres the crop on the cursor (before clamping).
Point CropCentredOn(Point cursor, Point picture, Size crop);
// Narrower or lower than the crop: the picture must be enlarged to cover it.
bool SmallerThanCrop(Size picture, Size crop);

// A size scaled by a factor as Make Bigger and Make Smaller scale it: each side truncated.
Size ScaledSize(Size picture, float factor);

// A size turned by whole quarter turns: 90 and 270 degrees swap its sides.
Size TurnedSize(Size picture, int turn);
// The next quarter turn clockwise of a picture as the user sees it: when it is mirrored, the
// turn before the mirror goes the other way.
int TurnedClockwise(int turn, bool mirrored);
// The same part of the picture under the crop once the picture is mirrored left to right.
Point MirroredCrop(Point offset, Size picture, Size crop);

// Where Autoresize leaves a picture of its natural size: fitted into the picture area,
// then at the smallest size that covers the crop, the crop centred on it.
struct PictureFit {
    Size picture;
    Point crop;
};
std::optional<PictureFit> AutoresizeCrop(Size natural, Size crop);

}  // namespace painting
