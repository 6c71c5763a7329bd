#pragma once

#include <array>
#include <string>
#include <vector>

// Painting styles: "<name>.PCS" files in the program folder, each with a folder of the same
// name; frame textures in its Textures folder; the nine frame colours.

namespace painting {

constexpr size_t kMaxStyles = 20;
constexpr size_t kMaxTextures = 20;
constexpr int kFrameColourCount = 9;

// A painting style as its file gives it; the main window keeps the current one.
struct PaintingStyle {
    std::string name;                  // empty when there is no style file
    std::string defaultPicture = "*";  // file names in the style's folder; "*": none
    std::string pictureMesh = "*";     // mesh names without ".x"
    std::string frameMesh = "*";
    bool mirror = false;  // mirror the picture left to right in its texture
    int textureWidth = 128, textureHeight = 128;
    int cropWidth = 128, cropHeight = 86;
    int colourIndex = 0;  // into the frame colour table
};

// The largest picture texture a style may ask for, in either direction.
constexpr int kMaxTextureSide = 1024;

struct StyleEntry {
    std::string name;     // the file name without ".PCS"
    std::string preview;  // "Picture"/"Selection" of the style file
};
struct StyleList {
    std::vector<StyleEntry> entries;  // at most kMaxStyles
    int current = 0;
};

struct TextureList {
    std::vector<std::string> names;  // file names without ".bmp", at most kMaxTextures
    int current = 0;
};

struct FrameColour {
    float red, green, blue;
};
using ColourTable = std::array<FrameColour, kFrameColourCount>;
inline constexpr ColourTable kFrameColours{{{0.05f, 0.05f, 0.05f},
                                            {0.75f, 0.75f, 0.75f},
                                            {0.95f, 0.95f, 0.95f},
                                            {0.35f, 0.35f, 0.35f},
                                            {0.55f, 0.0f, 0.0f},
                                            {0.75f, 0.65f, 0.0f},
                                            {0.35f, 0.15f, 0.0f},
                                            {0.0f, 0.0f, 0.45f},
                                            {0.0f, 0.15f, 0.0f}}};
// What the colours are called where a person chooses one.
inline constexpr std::array<const char*, kFrameColourCount> kFrameColourNames{
    "black", "light grey", "white", "dark grey", "red", "gold", "brown", "blue", "green"};

// Lists the style files of the program folder in enumeration order (sorted without
// regard to case); files past the first 20 are ignored. The current index becomes 0.
void ScanStyles(const std::string& programFolder, StyleList& list);

// The style a painting starts with: the first listed; empty when there is none.
std::string FirstStyle(const StyleList& list);

// Reads programFolder\<name>.PCS into the style; missing keys (or a missing file) give the
// defaults. A colour outside the table reads as 0. Sizes are kept within reach, so a
// damaged file cannot make the later steps allocate without bound: the texture within
// 1..1024 pixels each way, the crop within 1 pixel and the smaller of the texture and the
// area pictures are fitted into; a value that had to be changed is logged.
void ApplyStyle(PaintingStyle& style, const std::string& programFolder, const std::string& name);

// Lists the ".bmp" files of programFolder\Textures, at most 20.
void ScanTextures(const std::string& programFolder, TextureList& list);

// Index steps with wrap-around; with nothing to step through the index stays 0.
int NextColourIndex(int index);
int WrapIndex(int index, int delta, int count);

// The path the renderer loads a frame texture from (without extension).
std::string FrameTexturePath(const std::string& programFolder, const std::string& textureName);

}  // namespace painting
