#pragma once

#include "painting/PaintingSpec.h"
#include "painting/PictureFitting.h"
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

// The picture fitting on the screen: the operations move the pictures of steps 2 and 3 and
// the crop frame and reload pictures from the working picture file; the arithmetic they
// follow is painting/PictureFitting.

namespace app {

using screen::Point;
using screen::Size;

constexpr Point kScaledLoadPosition{50, 25};

// What the held keys and button ask of the crop on this tick; the first match wins.
enum class CropMove { None, Right, Left, Up, Down, AtCursor };
CropMove ChooseCropMove(const platform::InputState& input, bool cursorOverPicture);

void CentrePicture(screen::Screen& screen, screen::ElementId id);
// Reloads a picture larger than 593 by 385 stretched to its fitted size at (50, 25).
void FitPicture(screen::Screen& screen, screen::ElementId id, const std::string& picturePath);
// The crop offset centred on the step-3 picture, clamped, and the frame placed.
void CentreCrop(screen::Screen& screen, Point& offset, Size crop);
void PlaceCropFrame(screen::Screen& screen, Point offset);
// The step-3 picture is laid (turned and mirrored) as `orientation` says; sizes and the crop
// are the laid picture's.
// The step-3 picture at the smallest size that covers the crop, centred, crop centred.
void AutoResize(screen::Screen& screen, const std::string& picturePath, Point& offset, Size crop,
                painting::Orientation orientation = {});
void MakeBigger(screen::Screen& screen, const std::string& picturePath, Point& offset, Size crop,
                painting::Orientation orientation = {});
void MakeSmaller(screen::Screen& screen, const std::string& picturePath, Point& offset, Size crop,
                 painting::Orientation orientation = {});
// The step-3 picture reloaded at `size`, laid as `orientation` says; centring is the caller's.
void ShowPictureAt(screen::Screen& screen, const std::string& picturePath, Size size,
                   painting::Orientation orientation);
// AutoResize's enlargement for the step-2 picture after a load; the crop is not touched.
void EnlargeForCrop(screen::Screen& screen, const std::string& picturePath, Size crop);
// The per-tick crop movement of step 3 from the held arrows or button. True when the crop
// moved; the caller then applies the step and redraws.
bool TrackCrop(screen::Screen& screen, const platform::InputState& input, Point& offset, Size crop);
void CropAtCursor(screen::Screen& screen, Point cursor, Point& offset, Size crop);

}  // namespace app
