#include "app/PictureFitting.h"

#include "platform/ui/InputState.h"
#include "screen/Screen.h"
#include "screen/ScreenElements.h"

#include <Qt>

namespace app {

namespace {

constexpr int kPicture = 28;
constexpr int kCropFrame = 29;
constexpr Size kPictureArea{615, 405};
constexpr Point kPictureAreaOrigin{40, 17};

// Reload at natural size, fit, then stretch to cover the crop. False when the picture
// did not load.
bool LoadCoveringCrop(int id, const std::string& picturePath, Size crop)
{
    screen::LoadElement(id, picturePath, kNaturalLoadPosition.x, kNaturalLoadPosition.y);
    FitPicture(id, picturePath);
    std::optional<Size> cover = CoverSize(ElementSize(id), crop);
    if (!cover)
        return false;
    screen::LoadElementScaled(id, picturePath, kScaledLoadPosition.x, kScaledLoadPosition.y, cover->width,
                              cover->height);
    screen::SetElementVisible(id, true);
    CentrePicture(id);
    return true;
}

void ShowScaled(const std::string& picturePath, Size size, Point& offset, Size crop)
{
    screen::LoadElementScaled(kPicture, picturePath, kScaledLoadPosition.x, kScaledLoadPosition.y, size.width,
                              size.height);
    screen::SetElementVisible(kPicture, true);
    CentrePicture(kPicture);
    CentreCrop(offset, crop);
}

}  // namespace

Size ElementSize(int id)
{
    Size size;
    screen::GetElementSize(id, size.width, size.height);
    return size;
}

Point ElementPos(int id)
{
    Point pos;
    screen::GetElementPos(id, pos.x, pos.y);
    return pos;
}

Point CentredPosition(Size picture)
{
    return {(kPictureArea.width - picture.width) / 2 + kPictureAreaOrigin.x,
            (kPictureArea.height - picture.height) / 2 + kPictureAreaOrigin.y};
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
    int w = crop.width;
    while (static_cast<int>(static_cast<float>(w) * aspect) < crop.height)
        ++w;
    return Size{w, static_cast<int>(static_cast<float>(w) * aspect)};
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

void CentrePicture(int id)
{
    const Point pos = CentredPosition(ElementSize(id));
    screen::SetElementPos(id, pos.x, pos.y);
}

void FitPicture(int id, const std::string& picturePath)
{
    const Size size = ElementSize(id);
    if (!NeedsFitting(size))
        return;
    const Size fitted = FittedSize(size);
    screen::LoadElementScaled(id, picturePath, kScaledLoadPosition.x, kScaledLoadPosition.y, fitted.width,
                              fitted.height);
}

void PlaceCropFrame(Point offset)
{
    const Point pos = CropFramePosition(ElementPos(kPicture), offset);
    screen::SetElementPos(kCropFrame, pos.x, pos.y);
}

void CentreCrop(Point& offset, Size crop)
{
    offset = CentredCrop(ElementSize(kPicture), crop);
    PlaceCropFrame(offset);
}

void AutoResize(const std::string& picturePath, Point& offset, Size crop)
{
    if (LoadCoveringCrop(kPicture, picturePath, crop))
        CentreCrop(offset, crop);
}

void MakeBigger(const std::string& picturePath, Point& offset, Size crop)
{
    if (std::optional<Size> bigger = BiggerSize(ElementSize(kPicture)))
        ShowScaled(picturePath, *bigger, offset, crop);
}

void MakeSmaller(const std::string& picturePath, Point& offset, Size crop)
{
    if (std::optional<Size> smaller = SmallerSize(ElementSize(kPicture), crop))
        ShowScaled(picturePath, *smaller, offset, crop);
    else
        AutoResize(picturePath, offset, crop);
}

void EnlargeForCrop(const std::string& picturePath, Size crop) { LoadCoveringCrop(17, picturePath, crop); }

bool TrackCrop(int step, Point& offset, Size crop)
{
    if (step != 3)
        return false;
    switch (ChooseCropMove(platform::Input(), screen::HitElement(kPicture))) {
    case CropMove::Right: ++offset.x; break;
    case CropMove::Left: --offset.x; break;
    case CropMove::Up: --offset.y; break;
    case CropMove::Down: ++offset.y; break;
    case CropMove::AtCursor: CropAtCursor(offset, crop); return true;
    case CropMove::None: return false;
    }
    offset = ClampCrop(offset, ElementSize(kPicture), crop);
    PlaceCropFrame(offset);
    return true;
}

void CropAtCursor(Point& offset, Size crop)
{
    const platform::InputState& input = platform::Input();
    offset = ClampCrop(CropCentredOn({input.cursorX, input.cursorY}, ElementPos(kPicture), crop),
                       ElementSize(kPicture), crop);
    PlaceCropFrame(offset);
}

}  // namespace app
