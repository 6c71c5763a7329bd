/*
 * Builds the list of paintings shown to the user from the .iff files of one folder. PaintingFiles
 * collects and sorts the paths, ListPaintings describes each in that order, and DescribePainting
 * opens one file, reads its price from the object definition, its catalog name and description
 * and, through FrontView, a thumbnail of one sprite frame. Failures go into the entry's problem or
 * thumbnailProblem text, so one unreadable file never stops the listing.
 */
#include "paintings/PaintingList.h"

#include "export/core/ObjectDefinition.h"
#include "export/core/Sprite2.h"
#include "export/core/ViewCapture.h"
#include "foundation/ByteIO.h"
#include "foundation/Refusable.h"
#include "foundation/NoCase.h"
#include "iff/StringSet.h"
#include "paintings/ObjectAccess.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace paintings {

namespace {

// The front view over the wall, or why it cannot be drawn. Only the sprite's header and that
// one frame are read, each checked before anything is allocated for it.
foundation::Refusable<Thumbnail> FrontView(iff::iResFile& file, std::int16_t spriteId, std::uint32_t& frameCount)
{
    using Result = foundation::Refusable<Thumbnail>;
    std::optional<std::vector<std::uint8_t>> payload = ReadPayload(file, kTypeSprite2, spriteId);
    if (!payload)
        return Result::Refuse("The sprite could not be read.");
    std::optional<exporter::Sprite2Header> header = exporter::ReadSprite2Header(*payload);
    if (!header)
        return Result::Refuse("The sprite's frame table does not fit in its " + std::to_string(payload->size())
                              + " bytes.");
    // Stored before the frame-count check, so the entry shows the claimed count even when the
    // sprite is refused for it.
    frameCount = header->frameCount;
    if (frameCount > exporter::kMaxSprite2Frames)
        return Result::Refuse("The sprite claims " + std::to_string(frameCount) + " frames; at most "
                              + std::to_string(exporter::kMaxSprite2Frames) + " are read.");
    // A sprite of the save's views (view 4 * zoom + rotation) shows the painting's back in
    // rotation 0; rotation 1 at full size shows the picture. Other sprites show frame 0.
    const std::uint32_t shown = frameCount == exporter::kViewCount ? 1 : 0;
    std::optional<std::span<const std::uint8_t>> frame = exporter::Sprite2FrameBytes(*payload, *header, shown);
    if (!frame)
        return Result::Refuse("The sprite's front view lies outside it.");
    foundation::ByteReader reader(*frame);
    // Width and height are read only to bound the work; a frame whose stated size is too large is
    // refused before DecodeSprite2Frame is called.
    std::optional<std::uint16_t> width = reader.u16le(), height = reader.u16le();
    if (!width || !height)
        return Result::Refuse("The sprite's front view is malformed.");
    if (*width == 0 || *height == 0)
        return Result::Refuse("The sprite's front view is empty.");
    if (size_t(*width) * size_t(*height) > exporter::kMaxSprite2FramePixels)
        return Result::Refuse("The sprite's front view states " + std::to_string(*width) + " by "
                              + std::to_string(*height) + " pixels; at most "
                              + std::to_string(exporter::kMaxSprite2FramePixels) + " are drawn.");
    std::optional<exporter::DecodedSprite2Frame> decoded = exporter::DecodeSprite2Frame(*frame);
    if (!decoded)
        return Result::Refuse("The sprite's front view is malformed.");
    // With no palette every opaque pixel's index falls outside it and is drawn black.
    const std::vector<Colour> palette = ReadPaletteColours(file, header->paletteId).value_or(std::vector<Colour>{});

    Thumbnail thumbnail{decoded->width, decoded->height, {}};
    thumbnail.rgb.reserve(decoded->colour.size() * 3);
    for (size_t at = 0; at < decoded->colour.size(); ++at) {
        Colour colour = kWallColour;
        // Transparent pixels take kWallColour; opaque ones with an index past the palette become
        // black.
        if (decoded->depth[at] != exporter::kTransparentDepth)
            colour = decoded->colour[at] < palette.size() ? palette[decoded->colour[at]] : Colour{0, 0, 0};
        // Each pixel appends its colour's channels, as the reserve of three bytes per pixel
        // expects.
        thumbnail.rgb.insert(thumbnail.rgb.end(), colour.begin(), colour.end());
    }
    return thumbnail;
}

std::int64_t ModifiedSeconds(const std::filesystem::path& path)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    // An unreadable time gives 0 instead of failing the entry.
    if (error)
        return 0;
    // Converted to the system clock so the count is seconds since the Unix epoch.
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

}  // namespace

PaintingEntry DescribePainting(const std::string& path)
{
    PaintingEntry entry;
    entry.path = path;
    entry.fileName = std::filesystem::path(path).filename().string();
    entry.modified = ModifiedSeconds(path);

    OpenedObject opened = OpenObject(path, false);
    // A file that cannot be opened still yields an entry with its path, name and time, plus the
    // reason from OpenObject.
    if (!opened.file) {
        entry.problem = opened.problem;
        return entry;
    }
    iff::iResFile& file = *opened.file;
    iff::Handle objd = file.GetIndResource(exporter::kTypeObjectDefinition, 1);
    if (!objd) {
        entry.problem = "The file holds no object definition.";
        // Every return after a successful open closes the file first.
        file.Close();
        return entry;
    }
    std::vector<std::uint8_t> definition = TakePayload(file, objd);
    foundation::ByteReader reader(definition);
    std::optional<std::uint16_t> price;
    // A failed seek leaves price empty, so a definition shorter than the price offset is reported
    // the same way as a truncated read.
    if (reader.seek(exporter::kObjdPriceOffset))
        price = reader.u16le();
    if (!price) {
        entry.problem = "The object definition is too short.";
        file.Close();
        return entry;
    }
    entry.price = *price;

    iff::CatalogStrings catalog;
    // Its result is not checked, so the title and description are whatever catalog holds after the
    // call.
    iff::ReadCatalogStrings(file, iff::kCatalogStringsId, true, catalog);
    entry.title = catalog.name;
    entry.description = catalog.description;
    entry.spriteId = ShownSpriteId(file);
    // A thumbnail is attempted only when there is a sprite; a refusal keeps the entry and records
    // the reason.
    if (const std::optional<std::int16_t> sprite = entry.spriteId) {
        foundation::Refusable<Thumbnail> thumbnail = FrontView(file, *sprite, entry.frameCount);
        if (thumbnail)
            entry.thumbnail = std::move(*thumbnail);
        else
            entry.thumbnailProblem = thumbnail.Reason();
    } else {
        entry.thumbnailProblem = "The object has no sprite.";
    }
    file.Close();
    return entry;
}

std::vector<std::string> PaintingFiles(const std::string& folder)
{
    std::vector<std::string> paths;
    std::error_code error;
    // Any error, while opening, stepping or asking the file type, ends the scan with the paths
    // gathered so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The name must be longer than the extension, so a file called just '.iff' is left out;
        // the extension matches in any case.
        if (name.size() > 4 && foundation::EqualNoCase(std::string_view(name).substr(name.size() - 4), ".iff")
            && it->is_regular_file(error))
            paths.push_back(it->path().string());
    }
    // By name without regard to case, as the platform lists folders everywhere else.
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        return foundation::LessNoCase(std::filesystem::path(a).filename().string(),
                                      std::filesystem::path(b).filename().string());
    });
    return paths;
}

std::vector<PaintingEntry> ListPaintings(const std::string& folder)
{
    // One entry per file, in sorted order, whether or not the file could be read.
    const std::vector<std::string> paths = PaintingFiles(folder);
    std::vector<PaintingEntry> entries;
    entries.reserve(paths.size());
    for (const std::string& path : paths)
        entries.push_back(DescribePainting(path));
    return entries;
}

}  // namespace paintings
