#pragma once

#include "painting/PaintingSpec.h"
#include "platform/display/Surface.h"
#include "render/CD3DGraphics.h"

#include <optional>
#include <string>

// The framed painting a PaintingSpec describes, in the renderer's scene: what step 4 of the
// wizard shows and what the command line's export captures.

namespace painting {

struct BuiltScene {
    render::ModelProblems problems;                   // for the caller to show
    std::optional<platform::Surface> pictureTexture;  // the one the picture mesh now wears
};

// Replaces the scene's model by the style's meshes from its folder in programFolder and
// dresses it: the crop of `picture` (the picture as fitted on the screen; none: the
// picture texture stays as it was) as the picture texture, its frame texture from
// programFolder's Textures and its frame colour.
BuiltScene BuildPaintingScene(render::CD3DGraphics& scene, const PaintingSpec& design, const platform::Surface* picture,
                              const std::string& programFolder);

// Where a style's meshes and pictures are.
std::string StyleFolder(const std::string& programFolder, const PaintingStyle& style);

}  // namespace painting
