#pragma once

#include "Arguments.h"

#include "batch/PaintingBatch.h"
#include "painting/PaintingScene.h"
#include "painting/PaintingSpec.h"
#include "picture/PictureFormat.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QImage;

// What the commands that make a painting share: where the program's data is, the options
// that choose a painting (each bound to its field of the painting's description), and the
// picture fitted as the wizard's Autoresize leaves it.

namespace cli {

// Where the data and the codec library are, found from where this program lives, whatever
// the current folder: the build's program folder holds both; an installation keeps them
// apart from its programs.
struct ProgramFolders {
    std::string data;   // styles, textures, the template
    std::string codec;  // the codec library's full path
};
ProgramFolders FindProgramFolders();

// The styles and textures the data folder offers, and a painting as the wizard starts one:
// the defaults Preferences sets (the first style where it sets none).
struct PaintingChoices {
    std::vector<std::string> styles;
    std::vector<std::string> textures;
    painting::PaintingSpec start = painting::kDefaultPainting;
};
PaintingChoices FindPaintingChoices(const std::string& programFolder);

// --style, --colour and --texture, bound to `design` (a style chosen is applied from
// programFolder); then --title, --price and --description, bound to its catalog.
std::vector<Option> LookOptions(painting::PaintingSpec& design, const std::string& programFolder,
                                const PaintingChoices& choices);
std::vector<Option> CatalogOptions(painting::Catalog& catalog);
// --turn and --mirror, bound to the design's orientation; --zoom and --crop, bound to how
// each picture lies under the crop (its picture size and crop follow from them).
std::vector<Option> PictureOptions(painting::Orientation& orientation, painting::Framing& framing);

// The picture as the wizard's Autoresize leaves it: the batch's own fitting.
using batch::FitPicture;

}  // namespace cli
