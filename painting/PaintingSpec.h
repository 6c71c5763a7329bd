#pragma once

#include "painting/CatalogLimits.h"
#include "painting/PaintingStyles.h"
#include "screen/ScreenElements.h"

#include <cstdint>
#include <string>

// A painting as data: everything the wizard's steps or the command line's options decide
// about one painting, from the style to the catalog text. The wizard's pages edit it, the
// command line's options bind to its fields, and BuildPaintingScene makes the scene from it.

namespace painting {

// The angles the painting's preview is seen from, in radians.
struct ViewAngles {
    float azimuth = 0.0f;
    float elevation = 0.0f;
};

// What the game's buy catalog shows: title and description as stored, in the game's
// single-byte code page.
struct Catalog {
    std::string title;  // at most kTitleCharacters bytes are stored
    int32_t price = 0;
    std::string description;  // at most kDescriptionCharacters bytes are stored
};

// How the user's picture lies before it is cropped: turned clockwise, then mirrored left to
// right. The style's own mirror (LRFlip) applies to the crop afterwards, as before.
struct Orientation {
    int turn = 0;  // degrees clockwise: 0, 90, 180 or 270
    bool mirror = false;
    bool operator==(const Orientation&) const = default;
};

struct PaintingSpec {
    PaintingStyle style;  // as its style file gives it
    Orientation orientation;
    // The picture as turned, fitted and zoomed in step 3 (the size its crop is taken from) and
    // the crop rectangle's corner in it, in screen pixels of the turned picture.
    screen::Size pictureSize;
    screen::Point crop;
    int colourIndex = -1;  // into the frame colour table; -1: the style's own
    std::string texture;   // a frame texture's name, without ".bmp"
    ViewAngles viewAngles;
    Catalog catalog;
};

// What a painting is until the user says otherwise. The preview looks a quarter turn from
// the side (pi/4) and a little from above (-pi/6).
inline const PaintingSpec kDefaultPainting{
    .style = {},
    .orientation = {},
    .pictureSize = {},
    .crop = {},
    .colourIndex = -1,
    .texture = "WoodMd",
    .viewAngles = {0.7853982f, -0.5235988f},
    .catalog = {.title = "A fine User Created Painting",
                .price = 125,
                .description = "Dress up the walls with this fine User Created painting."},
};

// The frame colour a painting asks for: its own index, else its style's.
int FrameColourIndex(const PaintingSpec& design);

// The texts as they are stored: cut to what the catalog dialog lets through.
std::string StoredTitle(const std::string& title);
std::string StoredDescription(const std::string& description);

}  // namespace painting
