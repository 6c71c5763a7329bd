#pragma once

#include "painting/PaintingStyles.h"
#include "screen/ScreenElements.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A painting as data: everything the wizard's steps or the command line's options decide
// about one painting, from the style to the catalog text.

namespace painting {

// The angles the painting's preview is seen from, in radians.
struct ViewAngles {
    float azimuth = 0.0f;
    float elevation = 0.0f;
};

// The catalog strings are stored in buffers of 52 and 300 bytes.
constexpr size_t kTitleLimit = 51;
constexpr size_t kDescriptionLimit = 299;

struct PaintingSpec {
    PaintingStyle style;   // as its style file gives it
    screen::Point crop;    // the crop rectangle's corner in the fitted picture
    int colourIndex = -1;  // into the frame colour table; -1: the style's own
    std::string texture;   // a frame texture's name, without ".bmp"
    std::string title;     // at most kTitleLimit bytes are stored
    int32_t price = 0;
    std::string description;  // at most kDescriptionLimit bytes are stored
    ViewAngles viewAngles;
};

// What a painting is until the user says otherwise. The preview looks a quarter turn from
// the side (pi/4) and a little from above (-pi/6).
inline const PaintingSpec kDefaultPainting{
    .style = {},
    .crop = {},
    .colourIndex = -1,
    .texture = "WoodMd",
    .title = "A fine User Created Painting",
    .price = 125,
    .description = "Dress up the walls with this fine User Created painting.",
    .viewAngles = {0.7853982f, -0.5235988f},
};

// The frame colour a painting asks for: its own index, else its style's.
int FrameColourIndex(const PaintingSpec& design);

// The catalog title, price and description back to the defaults, as stored.
void ResetCatalog(PaintingSpec& design);

// The texts as they are stored: cut to their buffers.
std::string StoredTitle(const std::string& title);
std::string StoredDescription(const std::string& description);

}  // namespace painting
