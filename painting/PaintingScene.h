#pragma once

#include "painting/PaintingSpec.h"
#include "platform/display/Surface.h"
#include "render/CD3DGraphics.h"

#include <optional>
#include <string>

class QImage;

// The framed painting a PaintingSpec describes, in the renderer's scene: what step 4 of the
// wizard shows, what the save captures and what the command line renders. Building it again
// from the same description and picture gives the same scene.

namespace painting {

struct BuiltScene {
    render::ModelProblems problems;                   // for the caller to show
    std::optional<platform::Surface> pictureTexture;  // the one the picture mesh now wears
};

// Replaces the scene's model by the style's meshes from its folder in programFolder and
// dresses it: the crop of `picture` (the picture at the design's picture size; none: the
// picture texture stays as it was) as the picture texture, the frame texture and colour
// (DressFrame), the camera at the design's view angles.
BuiltScene BuildPaintingScene(render::CD3DGraphics& scene, const PaintingSpec& design, const platform::Surface* picture,
                              const std::string& programFolder);

// The frame's texture from programFolder's Textures and its colour, as the design asks, on a
// scene already built for it.
void DressFrame(render::CD3DGraphics& scene, const PaintingSpec& design, const std::string& programFolder);
void ColourFrame(render::CD3DGraphics& scene, const PaintingSpec& design);

// The picture as the painting lays it: turned, then mirrored, as `orientation` says. Every
// picture the crop is taken from passes here, in the wizard and without it.
platform::Surface OrientedPicture(const platform::Surface& picture, Orientation orientation);
// The picture stretched so that, laid as the design says, it has the design's picture size.
platform::Surface PictureAtSize(const QImage& image, const PaintingSpec& design);

// Where the picture lies under the crop when it is not where Autoresize leaves it.
struct Framing {
    float zoom = 1.0f;               // times the size Autoresize gives
    std::optional<screen::Point> crop;  // in the zoomed picture's pixels; none: centred
};

// The picture as Autoresize leaves it, for a painting made without the wizard: laid as the
// design says, zoomed and cropped as `framing` says, the design's picture size and crop
// set, the picture stretched to that size. Nothing when the picture has no pixels or would
// be too large.
// `layout`: the size to lay the picture out as, when it was decoded smaller than the wizard's
// picture (the painting then is the wizard's); none: the image's own size.
std::optional<platform::Surface> AutoresizedPicture(const QImage& image, PaintingSpec& design,
                                                    const Framing& framing = {},
                                                    std::optional<screen::Size> layout = std::nullopt);
// The least size a picture needs for Autoresize's painting in `style` to look as one made
// from the whole picture: twice the texture's pixels across the crop, both ways.
screen::Size AutoresizeLeastSize(const PaintingStyle& style);

// Where a style's meshes and pictures are.
std::string StyleFolder(const std::string& programFolder, const PaintingStyle& style);

}  // namespace painting
