/*
 * Reads painting styles from the .PCS profile files in the program folder and frame textures from
 * its Textures folder into capped lists, and fills a PaintingStyle from one style file. ApplyStyle
 * clamps the texture sides first and then the crop sides against them, so the crop never exceeds
 * the texture or the fitting area. Every correction is logged. Small index helpers cycle through
 * colours and lists.
 */
#include "painting/PaintingStyles.h"

#include "painting/PictureFitting.h"
#include "painting/ProfileFile.h"
#include "foundation/HostPath.h"
#include "foundation/RunLog.h"

#include <algorithm>

namespace painting {

namespace {

constexpr size_t kNameLimit = 259;

std::string WithoutExtension(const std::string& fileName)
{
    // Drops the last four characters as the extension, so "Oak.PCS" gives "Oak"; a file name
    // shorter than four characters gives an empty name.
    std::string name = fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
    if (name.size() > kNameLimit)
        name.resize(kNameLimit);
    return name;
}

// The value within low..high; one outside is logged with the value taken instead.
int Within(const char* key, int value, int low, int high)
{
    // Example: SizeX=0 logs "SizeX=0, using 1" and returns 1.
    const int kept = std::clamp(value, low, high);
    if (kept != value) {
        foundation::WriteLog("Painting style value out of range:");
        const std::string line = std::string(key) + "=" + std::to_string(value) + ", using " + std::to_string(kept);
        foundation::WriteLog(line.c_str());
    }
    return kept;
}

void KeepSizesInReach(PaintingStyle& style)
{
    style.textureWidth = Within("SizeX", style.textureWidth, 1, kMaxTextureSide);
    style.textureHeight = Within("SizeY", style.textureHeight, 1, kMaxTextureSide);
    // The texture sides are clamped first because the crop limits depend on them: with SizeX 64,
    // the crop width is held to 64 or kFitWidth, whichever is smaller.
    style.cropWidth = Within("Width", style.cropWidth, 1, std::min(style.textureWidth, kFitWidth));
    style.cropHeight = Within("Height", style.cropHeight, 1, std::min(style.textureHeight, kFitHeight));
}

}  // namespace

void ScanStyles(const std::string& programFolder, StyleList& list)
{
    list.entries.clear();
    list.current = 0;
    for (const std::string& file : foundation::FindFiles(programFolder + "\\*.PCS")) {
        // Scanning stops at kMaxStyles, so which files are kept follows the order FindFiles
        // returns them in.
        if (list.entries.size() == kMaxStyles)
            break;
        StyleEntry entry;
        entry.name = WithoutExtension(file);
        entry.preview =
            ProfileFile::Load(programFolder + "\\" + entry.name + ".PCS").GetString("Picture", "Selection", "*");
        list.entries.push_back(std::move(entry));
    }
}

void ApplyStyle(PaintingStyle& style, const std::string& programFolder, const std::string& name)
{
    const ProfileFile file = ProfileFile::Load(programFolder + "\\" + name + ".PCS");
    style.name = name;
    style.defaultPicture = file.GetString("Texture", "Default", "*");
    style.pictureMesh = file.GetString("Models", "Picture", "*");
    style.frameMesh = file.GetString("Models", "Frame", "*");
    style.mirror = false;
    // Only LRFlip exactly 1 turns mirroring on; any other value, 2 included, leaves it off.
    if (file.GetInt("Texture", "LRFlip", 0) == 1)
        style.mirror = true;
    style.textureWidth = file.GetInt("Texture", "SizeX", 128);
    style.textureHeight = file.GetInt("Texture", "SizeY", 128);
    style.cropWidth = file.GetInt("Texture", "Width", 128);
    style.cropHeight = file.GetInt("Texture", "Height", 86);
    KeepSizesInReach(style);
    style.colourIndex = file.GetInt("Frame", "Color", 0);
    // The index picks a row of the nine-colour table; anything else would read past it.
    if (style.colourIndex < 0 || style.colourIndex >= kFrameColourCount)
        style.colourIndex = 0;
}

std::string FirstStyle(const StyleList& list) { return list.entries.empty() ? std::string() : list.entries.front().name; }

void ScanTextures(const std::string& programFolder, TextureList& list)
{
    list.names.clear();
    list.current = 0;
    for (const std::string& file : foundation::FindFiles(programFolder + "\\Textures\\*.bmp")) {
        if (list.names.size() == kMaxTextures)
            break;
        list.names.push_back(WithoutExtension(file));
    }
}

// Steps to the next colour, wrapping from the last one back to 0.
int NextColourIndex(int index) { return WrapIndex(index, 1, kFrameColourCount); }

int WrapIndex(int index, int delta, int count)
{
    if (count <= 0)
        return 0;
    // In C++ the remainder keeps the dividend's sign, so -1 % 9 is -1 and is lifted to 8. A count
    // of 0 or less returns 0 before any division.
    int next = (index + delta) % count;
    return next < 0 ? next + count : next;
}

std::string FrameTexturePath(const std::string& programFolder, const std::string& textureName)
{
    // The name is joined as given, with no extension added here.
    return programFolder + "\\Textures\\" + textureName;
}

}  // namespace painting
