/*
 * Lists a folder's paintings and describes each one. PaintingFiles collects the folder's .iff
 * files, sorted by name without regard to case, and ListPaintings runs DescribePainting on each in
 * turn. DescribePainting opens a file read-only and fills a PaintingEntry with its price, catalog
 * texts, shown sprite and a thumbnail. A failure that stops the description goes into `problem`
 * and ends it early; a picture that cannot be drawn goes into `damage` and leaves the rest of the
 * entry filled. MakeThumbnail shrinks one sprite frame by averaging each cell's drawn pixels with
 * the wall colour.
 */
#include "saved/PaintingList.h"

#include "export/core/ObjectDefinition.h"
#include "export/core/Sprite2.h"
#include "export/core/ViewCapture.h"
#include "foundation/ByteIO.h"
#include "foundation/Refusable.h"
#include "foundation/NoCase.h"
#include "iff/MemoryHandle.h"
#include "iff/StringSet.h"
#include "saved/ObjectAccess.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace saved {

namespace {

constexpr char kPictureMissing[] = "Its picture is missing; the file may have been cut short.";
constexpr char kPictureUnreadable[] = "Its picture cannot be read; the file may have been cut short.";

// A resource's bytes, given back to its file at the end of the scope.
class HeldResource {
public:
    // Takes over `handle`, which may be null; a null handle tests false and is never released.
    HeldResource(iff::iResFile& file, iff::Handle handle)
        : m_file(file)
        , m_handle(handle)
    {
    }
    ~HeldResource()
    {
        if (m_handle)
            m_file.ReleaseAndDispose(m_handle);
    }
    // Copying is deleted so that each handle is released exactly once.
    HeldResource(const HeldResource&) = delete;
    HeldResource& operator=(const HeldResource&) = delete;

    explicit operator bool() const { return m_handle != nullptr; }
    std::span<const std::uint8_t> Bytes() const { return iff::HandleBytes(m_handle); }
    std::optional<std::int16_t> Id() const
    {
        std::int16_t id = 0;
        // None for a null handle or when GetResId fails.
        if (!m_handle || m_file.GetResId(m_handle, id) != iff::kNoError)
            return std::nullopt;
        return id;
    }

private:
    iff::iResFile& m_file;
    iff::Handle m_handle;
};

// Wraps `detail` in the sentence used for a damaged picture.
std::string Broken(const std::string& detail) { return "Its picture is broken: " + detail + "."; }

// The painting's own sprite, else the first the file has (as ShownSpriteId), read once: a
// painting's sprite is tens of kilobytes, and a listing reads thousands.
HeldResource ShownSprite(iff::iResFile& file)
{
    // The painting's own sprite comes first; otherwise the one at index 1, which may be null.
    if (iff::Handle own = file.GetResource(kTypeSprite2, kPaintingSpriteId))
        return HeldResource(file, own);
    return HeldResource(file, file.GetIndResource(kTypeSprite2, 1));
}

// The front view over the wall, or why the painting is damaged. Only the sprite's header and
// that one frame are read, and only the thumbnail's own pixels are allocated.
foundation::Refusable<Thumbnail> FrontView(iff::iResFile& file, const HeldResource& sprite, std::uint32_t& frameCount)
{
    using Result = foundation::Refusable<Thumbnail>;
    // Each check runs before anything larger is touched: the header, the frame count, the frame's
    // range, its header, its size and then the palette.
    const std::span<const std::uint8_t> payload = sprite.Bytes();
    std::optional<exporter::Sprite2Header> header = exporter::ReadSprite2Header(payload);
    if (!header)
        return Result::Refuse(Broken("the sprite's frame table does not fit in its " + std::to_string(payload.size())
                                     + " bytes"));
    // The count is stored before the cap check, so the caller sees the claimed count even on a
    // refusal.
    frameCount = header->frameCount;
    if (frameCount > exporter::kMaxSprite2Frames)
        return Result::Refuse(Broken("the sprite claims " + std::to_string(frameCount) + " frames; at most "
                                     + std::to_string(exporter::kMaxSprite2Frames) + " are read"));
    // A sprite of the save's views (view 4 * zoom + rotation) shows the painting's back in
    // rotation 0; rotation 1 at full size shows the picture. Other sprites show frame 0.
    const std::uint32_t shown = frameCount == exporter::kViewCount ? 1 : 0;
    std::optional<std::span<const std::uint8_t>> frame = exporter::Sprite2FrameBytes(payload, *header, shown);
    if (!frame)
        return Result::Refuse(Broken("the sprite's front view lies outside it"));
    std::optional<exporter::DecodedSprite2Frame> stated = exporter::ReadSprite2FrameHeader(*frame);
    if (!stated)
        return Result::Refuse(Broken("the sprite's front view is malformed"));
    if (stated->width == 0 || stated->height == 0)
        return Result::Refuse(Broken("the sprite's front view is empty"));
    // The product is taken in size_t so that large sides cannot overflow an int.
    if (size_t(stated->width) * size_t(stated->height) > exporter::kMaxSprite2FramePixels)
        return Result::Refuse(Broken("the sprite's front view states " + std::to_string(stated->width) + " by "
                                     + std::to_string(stated->height) + " pixels; at most "
                                     + std::to_string(exporter::kMaxSprite2FramePixels) + " are drawn"));
    // Without a palette the list is empty, and MakeThumbnail then draws every drawn pixel black.
    const std::vector<Colour> palette = ReadPaletteColours(file, header->paletteId).value_or(std::vector<Colour>{});
    std::optional<Thumbnail> thumbnail = MakeThumbnail(*frame, palette);
    if (!thumbnail)
        return Result::Refuse(Broken("the sprite's front view is malformed"));
    return std::move(*thumbnail);
}

// How many of `length` source pixels fall on each of `cells` thumbnail pixels.
std::vector<std::uint32_t> CellSpans(int length, int cells)
{
    // Source pixel `at` falls in cell at*cells/length. For length 5 and cells 2, pixels 0, 1 and 2
    // fall in cell 0 and pixels 3 and 4 in cell 1, giving {3, 2}.
    std::vector<std::uint32_t> spans(static_cast<size_t>(cells), 0);
    for (int at = 0; at < length; ++at)
        ++spans[static_cast<size_t>(std::int64_t(at) * cells / length)];
    return spans;
}

// Seconds since the system clock's epoch, or 0 when the time cannot be read.
std::int64_t ModifiedSeconds(const std::filesystem::path& path)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error)
        return 0;
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

}  // namespace

PaintingEntry DescribePainting(const std::string& path)
{
    PaintingEntry entry;
    entry.path = path;
    entry.fileName = std::filesystem::path(path).filename().string();
    // The time is set before the open, so entries for files that fail to open carry it too.
    entry.modified = ModifiedSeconds(path);

    OpenedObject opened = OpenObject(path, Access::Read);
    if (!opened) {
        entry.problem = opened.Reason().text;
        return entry;
    }
    iff::iResFile& file = **opened;
    iff::Handle objd = file.GetIndResource(exporter::kTypeObjectDefinition, 1);
    if (!objd) {
        entry.problem = "The file holds no object definition.";
        file.Close();
        return entry;
    }
    // The definition's bytes are copied out and its handle is released at once.
    std::vector<std::uint8_t> definition = TakePayload(file, objd);
    foundation::ByteReader reader(definition);
    std::optional<std::uint16_t> price;
    // The price stays empty if the seek fails or the 16-bit read yields nothing.
    if (reader.seek(exporter::kObjdPriceOffset))
        price = reader.u16le();
    if (!price) {
        entry.problem = "The object definition is too short.";
        file.Close();
        return entry;
    }
    entry.price = *price;

    iff::CatalogStrings catalog;
    // The catalog's name and description are copied into the entry as they were read.
    iff::ReadCatalogStrings(file, iff::kCatalogStringsId, true, catalog);
    entry.title = catalog.name;
    entry.description = catalog.description;
    {
        const HeldResource sprite = ShownSprite(file);
        entry.spriteId = sprite.Id();
        if (entry.spriteId) {
            foundation::Refusable<Thumbnail> thumbnail = FrontView(file, sprite, entry.frameCount);
            if (thumbnail)
                entry.thumbnail = std::move(*thumbnail);
            else
                entry.damage = thumbnail.Reason();
        } else {
            // Sprites that exist but cannot be read are reported differently from having no sprite
            // at all.
            entry.damage = file.CountResources(kTypeSprite2) > 0 ? kPictureUnreadable : kPictureMissing;
        }
    }
    file.Close();
    return entry;
}

std::optional<Thumbnail> MakeThumbnail(std::span<const std::uint8_t> frame, std::span<const Colour> palette)
{
    std::optional<exporter::DecodedSprite2Frame> stated = exporter::ReadSprite2FrameHeader(frame);
    if (!stated)
        return std::nullopt;
    const int width = stated->width, height = stated->height;
    // A zero-sized frame gives an empty thumbnail rather than none.
    if (width == 0 || height == 0)
        return Thumbnail{};
    const int longest = std::max(width, height);
    const auto scaled = [&](int side) {
        // A frame that fits in kThumbnailSize keeps its size. Otherwise its longest side becomes
        // kThumbnailSize and the other side is scaled and rounded to the nearest pixel, never
        // below 1: a frame four times too large shrinks by four on each side.
        return longest <= kThumbnailSize ? side : std::max(1, int((std::int64_t(side) * kThumbnailSize + longest / 2) / longest));
    };
    Thumbnail thumbnail{scaled(width), scaled(height), {}};
    const std::vector<std::uint32_t> columns = CellSpans(width, thumbnail.width);
    const std::vector<std::uint32_t> rows = CellSpans(height, thumbnail.height);
    // Per thumbnail pixel: red, green, blue summed over its drawn frame pixels, and their count.
    std::vector<std::array<std::uint32_t, 4>> sums(size_t(thumbnail.width) * size_t(thumbnail.height), {0, 0, 0, 0});
    // Each column's cell is computed once here, so the walk does no division per pixel.
    std::vector<std::uint32_t> cellOfColumn(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        cellOfColumn[static_cast<size_t>(x)] = static_cast<std::uint32_t>(std::int64_t(x) * thumbnail.width / width);
    // Given a run of depth and palette-index byte pairs starting at (x, y), each pixel whose depth
    // is not transparent adds its colour to its cell's sums.
    const auto add = [&](size_t x, size_t y, std::span<const std::uint8_t> pairs) {
        const size_t row = static_cast<size_t>(std::int64_t(y) * thumbnail.height / height) * size_t(thumbnail.width);
        for (size_t i = 0; i < pairs.size() / 2; ++i) {
            if (pairs[2 * i] == exporter::kTransparentDepth)
                continue;
            const std::uint8_t index = pairs[2 * i + 1];
            // An index past the palette's end counts as black.
            const Colour colour = index < palette.size() ? palette[index] : Colour{0, 0, 0};
            std::array<std::uint32_t, 4>& sum = sums[row + cellOfColumn[x + i]];
            sum[0] += colour[0], sum[1] += colour[1], sum[2] += colour[2], ++sum[3];
        }
    };
    // A frame that cannot be walked gives no thumbnail.
    if (!exporter::WalkSprite2Frame(frame, *stated, add))
        return std::nullopt;

    thumbnail.rgb.resize(sums.size() * 3);
    // Through plain pointers: a byte stored through the vector could be its own size, as far
    // as the compiler knows, and every cell would read it again.
    std::uint8_t* out = thumbnail.rgb.data();
    const std::array<std::uint32_t, 4>* sum = sums.data();
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < columns.size(); ++x, ++sum, out += 3) {
            // `area` is the number of source pixels in the cell, and `wall` the number not drawn,
            // which show the wall colour. For a 3 by 2 cell with 4 drawn pixels, each channel is
            // (sum + 2 * wall colour + 3) / 6.
            const std::uint32_t area = rows[y] * columns[x];
            const std::uint32_t wall = area - (*sum)[3];
            // A cell covering one pixel takes either the drawn colour or the wall colour directly,
            // with no division.
            if (area == 1) {  // a frame no larger than a thumbnail: one pixel a cell
                for (size_t c = 0; c < 3; ++c)
                    out[c] = static_cast<std::uint8_t>(wall ? kWallColour[c] : (*sum)[c]);
                continue;
            }
            for (size_t c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(((*sum)[c] + wall * kWallColour[c] + area / 2) / area);
        }
    return thumbnail;
}

std::vector<std::string> PaintingFiles(const std::string& folder)
{
    std::vector<std::string> paths;
    std::error_code error;
    // The walk stops at the first error and keeps what it has found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The name must be longer than ".iff" itself, and the suffix is compared without regard to
        // case, so ".IFF" also counts.
        if (name.size() > 4 && foundation::EqualNoCase(std::string_view(name).substr(name.size() - 4), ".iff")
            && it->is_regular_file(error))
            paths.push_back(it->path().string());
    }
    // By name without regard to case, as the platform lists folders everywhere else.
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        // Only file names are compared, since every path comes from the same folder.
        return foundation::LessNoCase(std::filesystem::path(a).filename().string(),
                                      std::filesystem::path(b).filename().string());
    });
    return paths;
}

std::vector<PaintingEntry> ListPaintings(const std::string& folder)
{
    const std::vector<std::string> paths = PaintingFiles(folder);
    std::vector<PaintingEntry> entries;
    // The space is reserved up front, since each path gives exactly one entry, even when it fails
    // to open.
    entries.reserve(paths.size());
    for (const std::string& path : paths)
        entries.push_back(DescribePainting(path));
    return entries;
}

}  // namespace saved
