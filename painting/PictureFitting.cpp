/*
 * Screen-pixel arithmetic for placing the user's picture in the picture area and keeping the crop
 * rectangle on it; nothing is stored beyond the area constants. AutoresizeCrop chains the rest:
 * the natural size passes through NeedsFitting and FittedSize, then CoverSize finds the smallest
 * width whose height covers the crop, and CentredCrop, which ends in ClampCrop, places the crop on
 * that size.
 */
#include "painting/PictureFitting.h"

namespace painting {

namespace {

using screen::kPictureAreaOrigin;
using screen::kPictureAreaSize;
// Upper bound on CoverSize's search, so a very flat picture cannot loop without end; the search
// steps one pixel at a time and may take up to this many steps.
constexpr int kMaxCoverWidth = 1 << 20;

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
    // Compares the aspects by cross-multiplying: 1000 by 500 gives 385000 against 296500, so width
    // binds and the result is 593 by 296; 400 by 800 binds on height and gives 192 by 385.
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
    // Runs after the left and top checks, so a picture 100 wide under a crop 128 wide ends with
    // offset x -28.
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

Size ScaledSize(Size picture, float factor)
{
    return {static_cast<int>(static_cast<float>(picture.width) * factor),
            static_cast<int>(static_cast<float>(picture.height) * factor)};
}

std::optional<Size> BiggerSize(Size picture)
{
    const Size bigger = ScaledSize(picture, 1.1f);
    if (bigger.width > kFitWidth || bigger.height > kBiggerHeightLimit)
        return std::nullopt;
    return bigger;
}

std::optional<Size> SmallerSize(Size picture, Size crop)
{
    Size smaller = ScaledSize(picture, 0.9f);
    if (smaller.height < crop.height || smaller.width < crop.width)
        return std::nullopt;
    // Only a side that exceeds the fit box is cut, so shrinking a picture larger than the area can
    // change its aspect.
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

bool SmallerThanCrop(Size picture, Size crop) { return picture.width < crop.width || picture.height < crop.height; }

Size TurnedSize(Size picture, int turn)
{
    return turn % 180 != 0 ? Size{picture.height, picture.width} : picture;
}

int TurnedClockwise(int turn, bool mirrored) { return (turn + (mirrored ? 270 : 90)) % 360; }

Point MirroredCrop(Point offset, Size picture, Size crop)
{
    // A picture 300 wide with a crop 128 wide at x 20 gives x 152, the same distance from the
    // right edge as before from the left.
    return {picture.width - crop.width - offset.x, offset.y};
}

std::optional<PictureFit> AutoresizeCrop(Size natural, Size crop)
{
    const std::optional<Size> cover = CoverSize(NeedsFitting(natural) ? FittedSize(natural) : natural, crop);
    if (!cover)
        return std::nullopt;
    return PictureFit{*cover, CentredCrop(*cover, crop)};
}

}  // namespace painting
