/*
 * Turns a PaintingSpec and a loaded picture into the renderer's scene, and prepares the picture
 * surface the crop is taken from. A QImage goes through PictureAtSize, which stretches it to the
 * unturned size and lays it with OrientedPicture, then into BuildPaintingScene, which cuts the
 * crop into the picture texture. Without the wizard, AutoresizedPicture first fills in
 * design.pictureSize and design.crop. DressFrame and ColourFrame can run again on a built scene to
 * change only the frame.
 */
#include "painting/PaintingScene.h"

#include "painting/PictureFitting.h"
#include "screen/Screen.h"
#include "screen/SurfaceLoading.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace painting {

std::string StyleFolder(const std::string& programFolder, const PaintingStyle& style)
{
    return programFolder + "\\" + style.name;
}

BuiltScene BuildPaintingScene(render::CD3DGraphics& scene, const PaintingSpec& design, const platform::Surface* picture,
                              const std::string& programFolder)
{
    const PaintingStyle& style = design.style;
    const std::string styleFolder = StyleFolder(programFolder, style);
    BuiltScene built;
    // The model is reset and its folder set before the meshes load, and the frame is dressed only
    // after the meshes it applies to exist.
    render::ResetModel(scene);
    render::SetModelFolder(scene, styleFolder);
    built.problems =
        render::LoadPaintingModel(scene, styleFolder + "\\" + style.pictureMesh, styleFolder + "\\" + style.frameMesh,
                                  design.viewAngles.elevation, design.viewAngles.azimuth);
    if (picture) {
        platform::Surface texture =
            screen::BuildPictureTexture(*picture, design.crop.x, design.crop.y, style.cropWidth, style.cropHeight,
                                        style.textureWidth, style.textureHeight, style.mirror);
        // An empty texture leaves the scene's previous picture texture in place and pictureTexture
        // unset.
        if (!texture.IsEmpty()) {
            render::SetPictureTexture(scene, texture);
            built.pictureTexture = std::move(texture);
        }
    }
    DressFrame(scene, design, programFolder);
    return built;
}

void DressFrame(render::CD3DGraphics& scene, const PaintingSpec& design, const std::string& programFolder)
{
    render::SetFrameTexture(scene, FrameTexturePath(programFolder, design.texture));
    ColourFrame(scene, design);
}

void ColourFrame(render::CD3DGraphics& scene, const PaintingSpec& design)
{
    const FrameColour& colour = kFrameColours[static_cast<size_t>(FrameColourIndex(design))];
    render::SetFrameColour(scene, colour.red, colour.green, colour.blue);
}

platform::Surface OrientedPicture(const platform::Surface& picture, Orientation orientation)
{
    const int w = picture.Width(), h = picture.Height();
    const Size laid = TurnedSize({w, h}, orientation.turn);
    platform::Surface out(laid.width, laid.height);
    // Pixel (x, y) of the laid picture comes from (sx, sy) of the picture as loaded: undo the
    // mirror, then the clockwise turn.
    for (int y = 0; y < laid.height; ++y) {
        uint16_t* row = out.Row(y);
        for (int x = 0; x < laid.width; ++x) {
            const int tx = orientation.mirror ? laid.width - 1 - x : x;
            int sx = tx, sy = y;
            // Example with a loaded picture 4 wide and 3 high turned 90: laid is 3 by 4, and laid
            // pixel (0,0) takes source (0,2), the bottom-left corner, as a clockwise turn puts it
            // at the top-left.
            switch (orientation.turn) {
            case 90: sx = y, sy = h - 1 - tx; break;
            case 180: sx = w - 1 - tx, sy = h - 1 - y; break;
            case 270: sx = w - 1 - y, sy = tx; break;
            default: break;
            }
            row[x] = picture.At(sx, sy);
        }
    }
    return out;
}

platform::Surface PictureAtSize(const QImage& image, const PaintingSpec& design)
{
    // pictureSize is the turned size, so it is turned back to the size to load at; for 90 or 270
    // width and height swap, and that swap undoes itself.
    const Size loaded = TurnedSize(design.pictureSize, design.orientation.turn);
    platform::Surface surface = screen::SurfaceFromPicture(image, loaded.width, loaded.height);
    // The identity orientation skips the per-pixel copy.
    if (surface.IsEmpty() || design.orientation == Orientation{})
        return surface;
    return OrientedPicture(surface, design.orientation);
}

std::optional<platform::Surface> AutoresizedPicture(const QImage& image, PaintingSpec& design, const Framing& framing,
                                                    std::optional<screen::Size> layout)
{
    const Size crop{design.style.cropWidth, design.style.cropHeight};
    const Size laid = layout ? *layout : Size{image.width(), image.height()};
    const std::optional<PictureFit> fit = AutoresizeCrop(TurnedSize(laid, design.orientation.turn), crop);
    if (!fit)
        return std::nullopt;
    // A zoom of exactly 1 keeps the fitted size as it is.
    const Size size = framing.zoom == 1.0f ? fit->picture : ScaledSize(fit->picture, framing.zoom);
    if (SmallerThanCrop(size, crop))
        return std::nullopt;
    // design changes only after the size checks pass, but an empty surface at the end still leaves
    // the new pictureSize and crop in it.
    design.pictureSize = size;
    design.crop = framing.crop ? ClampCrop(*framing.crop, size, crop) : CentredCrop(size, crop);
    platform::Surface surface = PictureAtSize(image, design);
    if (surface.IsEmpty())
        return std::nullopt;
    return surface;
}

// Example: a texture of 128 by 128 over a crop of 64 by 64 gives 2 texture pixels per crop pixel
// and a least size of 256 by 256. The max with 1 keeps a zero crop side from dividing by zero.
screen::Size AutoresizeLeastSize(const PaintingStyle& style)
{
    // The picture is stretched to cover the crop, which becomes the texture: the texture's
    // pixels per crop pixel, twice over for the smoothing of both steps.
    const double perCrop = std::max(double(style.textureWidth) / std::max(style.cropWidth, 1),
                                    double(style.textureHeight) / std::max(style.cropHeight, 1));
    return {int(std::ceil(2 * perCrop * style.cropWidth)), int(std::ceil(2 * perCrop * style.cropHeight))};
}

}  // namespace painting
