/*
 * Moves and reloads the step-2 and step-3 pictures and the crop frame, leaving the arithmetic to
 * painting's functions such as AutoresizeCrop, BiggerSize, SmallerSize and ClampCrop. Each reload
 * of the step-3 picture goes through LoadLaid, which loads the file scaled and then turns and
 * mirrors the surface, so sizes on screen are those of the laid picture. The crop offset is a
 * Point held by the caller; these functions write it, and PlaceCropFrame turns it into the frame's
 * position. CentreCrop and CropAtCursor read the picture's position and size, so the picture must
 * be placed before the crop is.
 */
#include "app/PictureFitting.h"

#include "painting/PaintingScene.h"
#include "platform/input/InputState.h"
#include "screen/Screen.h"

#include <Qt>

namespace app {

namespace {

using screen::ElementId;
constexpr ElementId kPicture = ElementId::ResizeArtPicture;

// Stretched so that, once laid as `orientation` says, it is `size`: the one way the painting
// lays a picture (OrientedPicture), so the crop seen here is the one saved.
void LoadLaid(screen::Screen& screen, ElementId id, const std::string& picturePath, Size size,
              painting::Orientation orientation)
{
    // The file is loaded at TurnedSize(size, turn), its size before laying, so that after
    // OrientedPicture lays it the picture is `size`.
    screen.LoadElementScaled(id, picturePath, kScaledLoadPosition, painting::TurnedSize(size, orientation.turn));
    screen::ScreenElement& element = screen.Element(id);
    // Nothing more is done for the default orientation, or when the load left no surface.
    if (orientation == painting::Orientation{} || !element.surface)
        return;
    element.surface = std::make_unique<platform::Surface>(painting::OrientedPicture(*element.surface, orientation));
    // Width and height are taken from the laid surface rather than kept from the load.
    element.width = element.surface->Width();
    element.height = element.surface->Height();
}

// Reload at natural size, then stretch to where Autoresize puts it; nothing when the
// picture did not load.
std::optional<painting::PictureFit> LoadCoveringCrop(screen::Screen& screen, ElementId id,
                                                     const std::string& picturePath, Size crop,
                                                     painting::Orientation orientation = {})
{
    // The picture is loaded at its natural size first because AutoresizeCrop works from the
    // picture's own size. That size is turned so it compares with the crop as laid.
    screen.LoadElement(id, picturePath, screen::kPictureLoadPosition);
    std::optional<painting::PictureFit> fit =
        painting::AutoresizeCrop(painting::TurnedSize(screen.ElementSize(id), orientation.turn), crop);
    // With no fit, the element keeps its natural-size load, and nothing is shown, centred or
    // moved.
    if (!fit)
        return std::nullopt;
    LoadLaid(screen, id, picturePath, fit->picture, orientation);
    screen.Show(id);
    CentrePicture(screen, id);
    return fit;
}

void ShowScaled(screen::Screen& screen, const std::string& picturePath, Size size, Point& offset, Size crop,
                painting::Orientation orientation)
{
    // Order matters: the picture is loaded and centred before CentreCrop reads its size to centre
    // the offset.
    ShowPictureAt(screen, picturePath, size, orientation);
    CentrePicture(screen, kPicture);
    CentreCrop(screen, offset, crop);
}

}  // namespace

CropMove ChooseCropMove(const platform::InputState& input, bool cursorOverPicture)
{
    // Arrows are checked before the button, and in this order, so at most one move happens per
    // tick and a held arrow wins over a click.
    if (input.IsKeyDown(Qt::Key_Right))
        return CropMove::Right;
    if (input.IsKeyDown(Qt::Key_Left))
        return CropMove::Left;
    if (input.IsKeyDown(Qt::Key_Up))
        return CropMove::Up;
    if (input.IsKeyDown(Qt::Key_Down))
        return CropMove::Down;
    if (input.leftButtonDown && cursorOverPicture)
        return CropMove::AtCursor;
    return CropMove::None;
}

// --- Element operations -----------------------------------------------------------------

void CentrePicture(screen::Screen& screen, ElementId id)
{
    screen.SetElementPos(id, painting::CentredPosition(screen.ElementSize(id)));
}

void FitPicture(screen::Screen& screen, ElementId id, const std::string& picturePath)
{
    const Size size = screen.ElementSize(id);
    // Only pictures that NeedsFitting accepts are reloaded; others keep their load and position.
    if (painting::NeedsFitting(size))
        screen.LoadElementScaled(id, picturePath, kScaledLoadPosition, painting::FittedSize(size));
}

void PlaceCropFrame(screen::Screen& screen, Point offset)
{
    screen.SetElementPos(ElementId::CropFrame, painting::CropFramePosition(screen.ElementPos(kPicture), offset));
}

void CentreCrop(screen::Screen& screen, Point& offset, Size crop)
{
    // This reads the step-3 picture's size, so it must be called after that picture is loaded.
    offset = painting::CentredCrop(screen.ElementSize(kPicture), crop);
    PlaceCropFrame(screen, offset);
}

void ShowPictureAt(screen::Screen& screen, const std::string& picturePath, Size size,
                   painting::Orientation orientation)
{
    LoadLaid(screen, kPicture, picturePath, size, orientation);
    screen.Show(kPicture);
}

void AutoResize(screen::Screen& screen, const std::string& picturePath, Point& offset, Size crop,
                painting::Orientation orientation)
{
    if (const std::optional<painting::PictureFit> fit =
            LoadCoveringCrop(screen, kPicture, picturePath, crop, orientation)) {
        // The offset AutoresizeCrop gives replaces the old one. When there is no fit, both the
        // offset and the frame stay as they were.
        offset = fit->crop;
        PlaceCropFrame(screen, offset);
    }
}

void MakeBigger(screen::Screen& screen, const std::string& picturePath, Point& offset, Size crop,
                painting::Orientation orientation)
{
    // When BiggerSize gives nothing, the picture, the offset and the frame stay as they were.
    if (std::optional<Size> bigger = painting::BiggerSize(screen.ElementSize(kPicture)))
        ShowScaled(screen, picturePath, *bigger, offset, crop, orientation);
}

void MakeSmaller(screen::Screen& screen, const std::string& picturePath, Point& offset, Size crop,
                 painting::Orientation orientation)
{
    // When SmallerSize gives nothing, AutoResize chooses the size instead and sets the crop
    // offset.
    if (std::optional<Size> smaller = painting::SmallerSize(screen.ElementSize(kPicture), crop))
        ShowScaled(screen, picturePath, *smaller, offset, crop, orientation);
    else
        AutoResize(screen, picturePath, offset, crop, orientation);
}

void EnlargeForCrop(screen::Screen& screen, const std::string& picturePath, Size crop)
{
    // The fit's crop offset is thrown away, and no frame is placed for step 2.
    LoadCoveringCrop(screen, ElementId::SelectArtPicture, picturePath, crop);
}

bool TrackCrop(screen::Screen& screen, const platform::InputState& input, Point& offset, Size crop)
{
    switch (ChooseCropMove(input, screen.HitElement(kPicture))) {
    // Each arrow moves the offset by one unit per tick. The switch then falls through to the clamp
    // and the frame placement below.
    case CropMove::Right: ++offset.x; break;
    case CropMove::Left: --offset.x; break;
    case CropMove::Up: --offset.y; break;
    case CropMove::Down: ++offset.y; break;
    // AtCursor clamps and places the frame itself, hence the early return.
    case CropMove::AtCursor: CropAtCursor(screen, {input.cursorX, input.cursorY}, offset, crop); return true;
    case CropMove::None: return false;
    }
    // The offset is clamped after the step, so an arrow held at an edge keeps the offset at that
    // edge yet still returns true.
    offset = painting::ClampCrop(offset, screen.ElementSize(kPicture), crop);
    PlaceCropFrame(screen, offset);
    return true;
}

void CropAtCursor(screen::Screen& screen, Point cursor, Point& offset, Size crop)
{
    // The crop is centred on the cursor, measured from the picture's position, and then kept
    // within the picture's size.
    offset = painting::ClampCrop(painting::CropCentredOn(cursor, screen.ElementPos(kPicture), crop), screen.ElementSize(kPicture), crop);
    PlaceCropFrame(screen, offset);
}

}  // namespace app
