#include "app/PictureFitting.h"

#include "platform/ui/InputState.h"
#include "screen/Screen.h"

#include <Qt>

namespace app {

namespace {

using screen::ElementId;
using screen::kPictureAreaOrigin;
using screen::kPictureAreaSize;
constexpr ElementId kPicture = ElementId::ResizeArtPicture;
constexpr int kMaxCoverWidth = 1 << 20;

// Reload at natural size, fit, then stretch to cover the crop. False when the picture
// did not load.
bool LoadCoveringCrop(screen::Screen& screen, ElementId id, const std::string& picturePath, Size crop)
{
    screen.LoadElement(id, picturePath, screen::kPictureLoadPosition);
    FitPicture(screen, id, picturePath);
    std::optional<Size> cover = CoverSize(screen.ElementSize(id), crop);
    if (!cover)
        return false;
    screen.LoadElementScaled(id, picturePath, kScaledLoadPosition, *cover);
    screen.Show(id);
    CentrePicture(screen, id);
    return true;
}

void ShowScaled(screen::Screen& screen, const std::string& picturePath, Size size, Point& offset, Size crop)
{
    screen.LoadElementScaled(kPicture, picturePath, kScaledLoadPosition, size);
    screen.Show(kPicture);
    CentrePicture(screen, kPicture);
    CentreCrop(screen, offset, crop);
}

}  // namespace

Point CentredPosition(Size picture)
{
    return {(kPictureAreaSize.width - picture.width) / 2 + kPictureAreaOrigin.x,
            (kPictureAreaSize.height - picture.height) / 2 + kPictureAreaOrigin.y};
}

bool NeedsFitting(Size picture) { return picture.width > kFitWidth || picture.height > kFitHeight; }

Size FittedSize(Size picture)
{
    if (picture.width <= 0 || picture.height <= 0)
        return picture;
    const double w = picture.width, h = picture.height;
    if (w * kFitHeight > h * kFitWidth)
        return {kFitWidth, static_cast<int>(kFitWidth * h / w)};
    return {static_cast<int>(kFitHeight * w / h), kFitHeight};
}

Point ClampCrop(Point offset, Size picture, Size crop)
{
    if (offset.x < 0)
        offset.x = 0;
    if (offset.y < 0)
        offset.y = 0;
    if (picture.width < offset.x + crop.width)
        offset.x = picture.width - crop.width;
    if (picture.height < offset.y + crop.height)
        offset.y = picture.height - crop.height;
    return offset;
}

Point CentredCrop(Size picture, Size crop)
{
    return ClampCrop({(picture.width - crop.width) / 2, (picture.height - crop.height) / 2}, picture, crop);
}

std::optional<Size> CoverSize(Size picture, Size crop)
{
    // Without pixels the aspect is not a number and the search would never end.
    if (picture.width <= 0 || picture.height <= 0)
        return std::nullopt;
    const float aspect = static_cast<float>(picture.height) / static_cast<float>(picture.width);
    // The covered height grows with the width, so the first width that covers is the smallest.
    for (int w = crop.width; w <= kMaxCoverWidth; ++w) {
        const float height = static_cast<float>(w) * aspect;
        if (height >= static_cast<float>(crop.height))
            return Size{w, static_cast<int>(height)};
    }
    return std::nullopt;
}

std::optional<Size> BiggerSize(Size picture)
{
    const Size bigger{static_cast<int>(static_cast<float>(picture.width) * 1.1f),
                      static_cast<int>(static_cast<float>(picture.height) * 1.1f)};
    if (bigger.width > kFitWidth || bigger.height > kBiggerHeightLimit)
        return std::nullopt;
    return bigger;
}

std::optional<Size> SmallerSize(Size picture, Size crop)
{
    Size smaller{static_cast<int>(static_cast<float>(picture.width) * 0.9f),
                 static_cast<int>(static_cast<float>(picture.height) * 0.9f)};
    if (smaller.height < crop.height || smaller.width < crop.width)
        return std::nullopt;
    if (smaller.width > kFitWidth)
        smaller.width = kFitWidth;
    if (smaller.height > kFitHeight)
        smaller.height = kFitHeight;
    return smaller;
}

Point CropFramePosition(Point picture, Point offset) { return {picture.x + offset.x - 2, picture.y + offset.y - 2}; }

Point CropCentredOn(Point cursor, Point picture, Size crop)
{
    return {cursor.x - crop.width / 2 - picture.x, cursor.y - crop.height / 2 - picture.y};
}

CropMove ChooseCropMove(const platform::InputState& input, bool cursorOverPicture)
{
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
    screen.SetElementPos(id, CentredPosition(screen.ElementSize(id)));
}

void FitPicture(screen::Screen& screen, ElementId id, const std::string& picturePath)
{
    const Size size = screen.ElementSize(id);
    if (NeedsFitting(size))
        screen.LoadElementScaled(id, picturePath, kScaledLoadPosition, FittedSize(size));
}

void PlaceCropFrame(screen::Screen& screen, Point offset)
{
    screen.SetElementPos(ElementId::CropFrame, CropFramePosition(screen.ElementPos(kPicture), offset));
}

void CentreCrop(screen::Screen& screen, Point& offset, Size crop)
{
    offset = CentredCrop(screen.ElementSize(kPicture), crop);
    PlaceCropFrame(screen, offset);
}

void AutoResize(screen::Screen& screen, const std::string& picturePath, Point& offset, Size crop)
{
    if (LoadCoveringCrop(screen, kPicture, picturePath, crop))
        CentreCrop(screen, offset, crop);
}

void MakeBigger(screen::Screen& screen, const std::string& picturePath, Point& offset, Size crop)
{
    if (std::optional<Size> bigger = BiggerSize(screen.ElementSize(kPicture)))
        ShowScaled(screen, picturePath, *bigger, offset, crop);
}

void MakeSmaller(screen::Screen& screen, const std::string& picturePath, Point& offset, Size crop)
{
    if (std::optional<Size> smaller = SmallerSize(screen.ElementSize(kPicture), crop))
        ShowScaled(screen, picturePath, *smaller, offset, crop);
    else
        AutoResize(screen, picturePath, offset, crop);
}

void EnlargeForCrop(screen::Screen& screen, const std::string& picturePath, Size crop)
{
    LoadCoveringCrop(screen, ElementId::SelectArtPicture, picturePath, crop);
}

bool SmallerThanCrop(Size picture, Size crop) { return picture.width < crop.width || picture.height < crop.height; }

bool TrackCrop(screen::Screen& screen, const platform::InputState& input, Point& offset, Size crop)
{
    switch (ChooseCropMove(input, screen.HitElement(kPicture))) {
    case CropMove::Right: ++offset.x; break;
    case CropMove::Left: --offset.x; break;
    case CropMove::Up: --offset.y; break;
    case CropMove::Down: ++offset.y; break;
    case CropMove::AtCursor: CropAtCursor(screen, {input.cursorX, input.cursorY}, offset, crop); return true;
    case CropMove::None: return false;
    }
    offset = ClampCrop(offset, screen.ElementSize(kPicture), crop);
    PlaceCropFrame(screen, offset);
    return true;
}

void CropAtCursor(screen::Screen& screen, Point cursor, Point& offset, Size crop)
{
    offset = ClampCrop(CropCentredOn(cursor, screen.ElementPos(kPicture), crop), screen.ElementSize(kPicture), crop);
    PlaceCropFrame(screen, offset);
}

}  // namespace app
