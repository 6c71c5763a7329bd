#pragma once

#include "screen/ElementId.h"
#include "screen/ScreenElements.h"

#include <optional>
#include <string>

namespace platform {
struct InputState;
}
namespace screen {
class Screen;
}

// Fitting the user's picture into the picture area and keeping the crop rectangle, the part
// that becomes the painting's picture, on it. The arithmetic is pure; the operations below
// it move the pictures of steps 2 and 3 and the crop frame on the screen and reload
// pictures from the working picture file.

namespace app {

using screen::Point;
using screen::Size;

// Pictures are kept within 593 by 385 of the picture area.
constexpr int kFitWidth = 593;
constexpr int kFitHeight = 385;
// Make Bigger stops one pixel later in height than fitting does.
constexpr int kBiggerHeightLimit = 386;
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

// What the held keys and button ask of the crop on this tick; the first match wins.
enum class CropMove { None, Right, Left, Up, Down, AtCursor };
CropMove ChooseCropMove(const platform::InputState& input, bool cursorOverPicture);

// --- Element operations -----------------------------------------------------------------

void CentrePicture(screen::Screen& screen, screen::ElementId id);
// Reloads a picture larger than 593 by 385 stretched to its fitted size at (50, 25).
void FitPicture(screen::Screen& screen, screen::ElementId id, const std::string& picturePath);
// The crop offset centred on the step-3 picture, clamped, and the frame placed.
void CentreCrop(screen::Screen& screen, Point& offset, Size crop);
void PlaceCropFrame(screen::Screen& screen, Point offset);
// The step-3 picture at the smallest size that covers the crop, centred, crop centred.
void AutoResize(screen::Screen& screen, const std::string& picturePath, Point& offset, Size crop);
void MakeBigger(screen::Screen& screen, const std::string& picturePath, Point& offset, Size crop);
void MakeSmaller(screen::Screen& screen, const std::string& picturePath, Point& offset, Size crop);
// AutoResize's enlargement for the step-2 picture after a load; the crop is not touched.
void EnlargeForCrop(screen::Screen& screen, const std::string& picturePath, Size crop);
// Narrower or lower than the crop: the picture must be enlarged to cover it.
bool SmallerThanCrop(Size picture, Size crop);
// The per-tick crop movement of step 3 from the held arrows or button. True when the crop
// moved; the caller then applies the step and redraws.
bool TrackCrop(screen::Screen& screen, const platform::InputState& input, Point& offset, Size crop);
void CropAtCursor(screen::Screen& screen, Point cursor, Point& offset, Size crop);

}  // namespace app
