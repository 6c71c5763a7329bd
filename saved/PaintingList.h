#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What a folder of object files holds, as the player sees it: catalog title, price and
// description, and a front view. Looking never changes a file.

namespace saved {

// The sprite and draw groups a painting saved from our template carries.
inline constexpr std::int16_t kPaintingSpriteId = 100;

// Behind the undrawn pixels of a thumbnail: a plain wall, neither light nor dark.
inline constexpr std::array<std::uint8_t, 3> kWallColour{192, 188, 180};

// The longest side of a thumbnail: a larger front view is made this small as it is decoded, so
// a listing keeps a small, bounded picture per file whatever size a frame claims.
inline constexpr int kThumbnailSize = 64;

// Red, green, blue per pixel, top row first, no padding; at most kThumbnailSize a side.
struct Thumbnail {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

struct PaintingEntry {
    std::string path;
    std::string fileName;
    std::int64_t modified = 0;  // seconds since 1970, as the file system has it
    // Empty when the file opens as an object; else why it does not (the file is listed all the same).
    std::string problem;
    // Catalog values in the game's single-byte code page.
    std::string title;
    std::string description;
    int price = 0;
    std::optional<std::int16_t> spriteId;  // the SPR2 shown, the id `sprite export` takes
    std::uint32_t frameCount = 0;          // of the sprite shown
    std::optional<Thumbnail> thumbnail;  // none when the object has no sprite we can draw
    // Empty for a whole painting; else, in plain words, why an object that opens is damaged
    // (its picture missing or broken: a file cut short, or not written to its end).
    std::string damage;

    bool Readable() const { return problem.empty(); }
    // Opens, and its catalog and picture read: only such a file is offered for editing or copying.
    bool Whole() const { return problem.empty() && damage.empty(); }
};

// One file, opened read-only.
PaintingEntry DescribePainting(const std::string& path);

// The paths of every file of `folder` whose name ends in ".iff" (any case), by name without regard to
// case. An unreadable folder gives none.
std::vector<std::string> PaintingFiles(const std::string& folder);

// Each of those files described, in that order.
std::vector<PaintingEntry> ListPaintings(const std::string& folder);

// The front view of frame bytes `frame`, made at most kThumbnailSize a side while it is decoded:
// each thumbnail pixel is the average of the frame pixels it covers, undrawn ones as the wall.
// Nothing when the frame is malformed.
std::optional<Thumbnail> MakeThumbnail(std::span<const std::uint8_t> frame, std::span<const std::array<std::uint8_t, 3>> palette);

}  // namespace saved
