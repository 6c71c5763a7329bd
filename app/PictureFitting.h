#pragma once

#include <optional>
#include <string>

namespace platform {
struct InputState;
}

// Fitting the user's picture into the picture area and keeping the crop rectangle, the part
// that becomes the painting's picture, on it. The arithmetic is pure; the operations below
// it move screen elements 17 (the picture in step 2), 28 (the picture in step 3) and 29
// (the crop frame) and reload pictures from the working picture file.

namespace app {

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// The picture area is 615 by 405 at (40, 17); pictures are kept within 593 by 385.
constexpr int kFitWidth = 593;
constexpr int kFitHeight = 385;
// Make Bigger stops one pixel later in height than fitting does.
constexpr int kBiggerHeightLimit = 386;
constexpr Point kNaturalLoadPosition{286, 150};
constexpr Point kScaledLoadPosition{50, 25};

// --- Arithmetic --------------------------------------------------------------------------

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
// crop, starting from the crop width. Nothing for a picture without pixels.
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

// What the held keys and button ask of the crop on this tick; the first match wins.
enum class CropMove { None, Right, Left, Up, Down, AtCursor };
CropMove ChooseCropMove(const platform::InputState& input, bool cursorOverPicture);

// --- Element operations -----------------------------------------------------------------

// An element's size (0 by 0 without a surface) and position.
Size ElementSize(int id);
Point ElementPos(int id);
void CentrePicture(int id);
// Reloads a picture larger than 593 by 385 stretched to its fitted size at (50, 25).
void FitPicture(int id, const std::string& picturePath);
// The crop offset centred on element 28, clamped, and the frame placed.
void CentreCrop(Point& offset, Size crop);
void PlaceCropFrame(Point offset);
// Element 28 at the smallest size that covers the crop, centred, crop centred.
void AutoResize(const std::string& picturePath, Point& offset, Size crop);
void MakeBigger(const std::string& picturePath, Point& offset, Size crop);
void MakeSmaller(const std::string& picturePath, Point& offset, Size crop);
// AutoResize's enlargement for element 17 after a load in step 2; the crop is not touched.
void EnlargeForCrop(const std::string& picturePath, Size crop);
// The per-tick crop movement of step 3 from the held arrows or button. True when the crop
// moved; the caller then applies the step and redraws.
bool TrackCrop(int step, Point& offset, Size crop);
void CropAtCursor(Point& offset, Size crop);

}  // namespace app
