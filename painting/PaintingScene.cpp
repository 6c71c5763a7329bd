#include "painting/PaintingScene.h"

#include "screen/Screen.h"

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
    render::SetFrameTexture(scene, FrameTexturePath(programFolder, design.texture));
    const FrameColour& colour = kFrameColours[static_cast<size_t>(FrameColourIndex(design))];
    render::SetFrameColour(scene, colour.red, colour.green, colour.blue);
    return built;
}

}  // namespace painting
