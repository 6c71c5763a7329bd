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
    render::ResetModel(scene);
    render::SetModelFolder(scene, styleFolder);
    built.problems =
        render::LoadPaintingModel(scene, styleFolder + "\\" + style.pictureMesh, styleFolder + "\\" + style.frameMesh,
                                  design.viewAngles.elevation, design.viewAngles.azimuth);
    if (picture) {
        platform::Surface texture =
            screen::BuildPictureTexture(*picture, design.crop.x, design.crop.y, style.cropWidth, style.cropHeight,
                                        style.textureWidth, style.textureHeight, style.mirror);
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

std::optional<platform::Surface> AutoresizedPicture(const QImage& image, PaintingSpec& design)
{
    return AutoresizedPicture(image, design, {image.width(), image.height()});
}

std::optional<platform::Surface> AutoresizedPicture(const QImage& image, PaintingSpec& design, screen::Size layout)
{
    const std::optional<PictureFit> fit = AutoresizeCrop(layout, {design.style.cropWidth, design.style.cropHeight});
    if (!fit)
        return std::nullopt;
    platform::Surface surface = screen::SurfaceFromPicture(image, fit->picture.width, fit->picture.height);
    if (surface.IsEmpty())
        return std::nullopt;
    design.pictureSize = fit->picture;
    design.crop = fit->crop;
    return surface;
}

screen::Size AutoresizeLeastSize(const PaintingStyle& style)
{
    // The picture is stretched to cover the crop, which becomes the texture: the texture's
    // pixels per crop pixel, twice over for the smoothing of both steps.
    const double perCrop = std::max(double(style.textureWidth) / std::max(style.cropWidth, 1),
                                    double(style.textureHeight) / std::max(style.cropHeight, 1));
    return {int(std::ceil(2 * perCrop * style.cropWidth)), int(std::ceil(2 * perCrop * style.cropHeight))};
}

}  // namespace painting
