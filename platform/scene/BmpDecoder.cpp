// Windows bitmap files, read in four stages: file header, info header, palette, rows.
// Every stage checks what is left before it reads; a file shorter than its headers say
// gives nothing, never a half-read picture.

#include "platform/scene/BmpDecoder.h"

#include "foundation/ByteIO.h"
#include "foundation/ByteSource.h"
#include "foundation/PictureLimits.h"

#include <algorithm>
#include <bit>
#include <vector>
#include <utility>

namespace scene {

namespace {

using foundation::ByteReader;
using foundation::SourceReader;

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
// Keeps row arithmetic in int; the pixel count has its own, smaller limit.
constexpr int kMaxSide = 16384;

// The header kinds, told apart by their size field.
enum class HeaderKind {
    Core,  // 12 bytes: 16-bit sizes, 3-byte palette entries
    Info,  // 40 bytes and its longer successors (52, 56, 64, 108, 124): 4-byte entries
};
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kMaxInfoHeaderSize = 1024;
// The file header, the longest information header and the longest colour table: all that
// is read before the rows.
constexpr size_t kMaxHeadSize = 14 + kMaxInfoHeaderSize + 256 * 4;

struct InfoHeader {
    HeaderKind kind = HeaderKind::Info;
    size_t start = 0;  // file offset of the header; the palette follows it
    uint32_t size = 0;
    int64_t width = 0;
    int64_t rows = 0;  // positive; the sign of the stored height is `topDown`
    bool topDown = false;
    uint16_t bitCount = 0;
    uint32_t compression = kBiRgb;
    uint32_t coloursUsed = 0;
    uint32_t masks[3] = {0, 0, 0};
};

// One channel described by a bit mask, scaled to 0..255.
struct MaskChannel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    explicit MaskChannel(uint32_t m)
        : mask(m)
    {
        if (m == 0)
            return;
        shift = std::countr_zero(m);
        max = m >> shift;
    }
    uint8_t Get(uint32_t pixel) const
    {
        if (max == 0)
            return 0;
        return static_cast<uint8_t>(((pixel & mask) >> shift) * 255u / max);
    }
};

// "BM", then the offset of the pixel rows. The file size field is often wrong in real
// files and is not trusted.
std::optional<uint32_t> ReadFileHeader(ByteReader& file)
{
    auto b = file.u8();
    auto m = file.u8();
    if (b != 'B' || m != 'M' || !file.skip(8))
        return std::nullopt;
    return file.u32le();
}

std::optional<InfoHeader> ReadCoreHeader(ByteReader& file, InfoHeader header)
{
    auto width = file.u16le();
    auto height = file.u16le();
    auto planes = file.u16le();
    auto bitCount = file.u16le();
    if (!width || !height || !planes || !bitCount)
        return std::nullopt;
    header.kind = HeaderKind::Core;
    header.width = *width;
    header.rows = *height;
    header.bitCount = *bitCount;
    return header;
}

std::optional<InfoHeader> ReadLongHeader(ByteReader& file, InfoHeader header)
{
    auto width = file.i32le();
    auto height = file.i32le();
    auto planes = file.u16le();
    auto bitCount = file.u16le();
    auto compression = file.u32le();
    // Image size and pixels per metre, then the colours used and the colours important.
    bool skipped = file.skip(12);
    auto coloursUsed = file.u32le();
    if (!width || !height || !planes || !bitCount || !compression || !skipped || !coloursUsed || !file.skip(4))
        return std::nullopt;
    header.kind = HeaderKind::Info;
    header.width = *width;
    header.topDown = *height < 0;
    header.rows = *height < 0 ? -int64_t(*height) : *height;
    header.bitCount = *bitCount;
    header.compression = *compression;
    header.coloursUsed = *coloursUsed;
    if (header.compression == kBiBitfields) {
        // Right after the first 40 bytes: following a 40-byte header, inside the longer ones.
        for (uint32_t& mask : header.masks) {
            auto value = file.u32le();
            if (!value)
                return std::nullopt;
            mask = *value;
        }
    }
    return header;
}

bool SupportedDepth(uint16_t bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

// The header, checked: a size the program takes, a depth and compression it decodes.
// Uncompressed 16- and 32-bit pixels get their fixed masks here.
std::optional<InfoHeader> ReadInfoHeader(ByteReader& file)
{
    InfoHeader header;
    header.start = file.position();
    auto size = file.u32le();
    if (!size)
        return std::nullopt;
    header.size = *size;
    std::optional<InfoHeader> read;
    if (*size == kCoreHeaderSize)
        read = ReadCoreHeader(file, header);
    else if (*size >= kInfoHeaderSize && *size <= kMaxInfoHeaderSize)
        read = ReadLongHeader(file, header);
    if (!read)
        return std::nullopt;

    if (read->width <= 0 || read->rows <= 0)
        return std::nullopt;
    if (!SupportedDepth(read->bitCount))
        return std::nullopt;
    if (read->compression == kBiBitfields) {
        if (read->bitCount != 16 && read->bitCount != 32)
            return std::nullopt;
    } else if (read->compression == kBiRle8 || read->compression == kBiRle4) {
        // Compressed rows are stored bottom row first only.
        if (read->bitCount != (read->compression == kBiRle8 ? 8 : 4) || read->topDown)
            return std::nullopt;
    } else if (read->compression != kBiRgb) {
        return std::nullopt;
    } else if (read->bitCount == 16) {
        read->masks[0] = 0x7C00, read->masks[1] = 0x03E0, read->masks[2] = 0x001F;
    } else if (read->bitCount == 32) {
        read->masks[0] = 0xFF0000, read->masks[1] = 0xFF00, read->masks[2] = 0xFF;
    }
    return read;
}

// The colour table right after the header, as 0x00RRGGBB, widened to the full depth
// (indices past a short table read black). Empty above 8 bits per pixel.
std::optional<std::vector<uint32_t>> ReadPalette(ByteReader& file, const InfoHeader& header)
{
    std::vector<uint32_t> palette;
    if (header.bitCount > 8)
        return palette;
    uint32_t full = 1u << header.bitCount;
    uint32_t entries = header.coloursUsed == 0 ? full : header.coloursUsed;
    size_t entrySize = header.kind == HeaderKind::Core ? 3 : 4;
    if (entries > full || !file.seek(header.start + header.size))
        return std::nullopt;
    auto table = file.sub(size_t(entries) * entrySize);
    if (!table)
        return std::nullopt;
    for (uint32_t i = 0; i < entries; ++i) {
        auto blue = table->u8(), green = table->u8(), red = table->u8();
        (void)table->skip(entrySize - 3);
        palette.push_back(uint32_t(*red) << 16 | uint32_t(*green) << 8 | *blue);
    }
    palette.resize(full, 0);
    return palette;
}

uint32_t PixelAt(const uint8_t* row, int x, uint16_t bitCount, const std::vector<uint32_t>& palette,
                 const MaskChannel (&channels)[3])
{
    auto masked = [&](uint32_t p) {
        return uint32_t(channels[0].Get(p)) << 16 | uint32_t(channels[1].Get(p)) << 8 | channels[2].Get(p);
    };
    switch (bitCount) {
    case 1: return palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case 4: return palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
    case 8: return palette[row[x]];
    case 16: return masked(row[2 * x] | uint32_t(row[2 * x + 1]) << 8);
    case 24: return uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
    default:
        return masked(row[4 * x] | uint32_t(row[4 * x + 1]) << 8 | uint32_t(row[4 * x + 2]) << 16
                      | uint32_t(row[4 * x + 3]) << 24);
    }
}

// Rows padded to four bytes, bottom row first unless the header says top-down. All of
// them must be there before the first is given.
bool ReadRows(SourceReader& file, uint32_t pixelOffset, const InfoHeader& header, const std::vector<uint32_t>& palette,
              BmpRowSink& sink)
{
    size_t stride = ((size_t(header.width) * header.bitCount + 31) / 32) * 4;
    if (!file.seek(pixelOffset) || file.remaining() < stride * size_t(header.rows))
        return false;

    const MaskChannel channels[3] = {MaskChannel(header.masks[0]), MaskChannel(header.masks[1]),
                                     MaskChannel(header.masks[2])};
    const int width = static_cast<int>(header.width), rows = static_cast<int>(header.rows);
    std::vector<uint32_t> line(static_cast<size_t>(width));
    for (int row = 0; row < rows; ++row) {
        // Short only when the file was cut while it is read.
        auto src = file.bytes(stride);
        if (!src)
            return false;
        const uint8_t* bytes = src->data();
        if (header.bitCount == 24) {  // the common kind, without the general case's choice per pixel
            for (int x = 0; x < width; ++x, bytes += 3)
                line[size_t(x)] = uint32_t(bytes[2]) << 16 | uint32_t(bytes[1]) << 8 | bytes[0];
        } else {
            for (int x = 0; x < width; ++x)
                line[size_t(x)] = PixelAt(bytes, x, header.bitCount, palette, channels);
        }
        sink.Row(header.topDown ? row : rows - 1 - row, line.data());
    }
    return true;
}

// Run-length rows (4 or 8 bits a pixel), bottom row first: pairs of a count and an index
// (two alternating indices at 4 bits), or an escape: 0 ends the row, 1 the picture, 2 moves
// right and up by the next two bytes, 3 and more give that many indices as they are, padded
// to a 16-bit boundary. Every run and move must stay inside the picture; pixels passed
// over keep the colour of index 0, as the platform's own reader leaves them. A row is given
// when the codes leave it; rows no code reaches are given as plain rows at once.
bool ReadRleRows(SourceReader& file, uint32_t pixelOffset, const InfoHeader& header, const std::vector<uint32_t>& palette,
                 BmpRowSink& sink)
{
    if (!file.seek(pixelOffset))
        return false;
    const int width = static_cast<int>(header.width), rows = static_cast<int>(header.rows);
    const bool four = header.bitCount == 4;
    const uint32_t background = palette[0];
    std::vector<uint32_t> line(size_t(width), background);
    int x = 0, row = 0;  // row counts from the bottom
    // The current row is done; `skipped` rows above it are passed over whole.
    auto leaveRow = [&](int skipped) {
        sink.Row(rows - 1 - row, line.data());
        std::fill(line.begin(), line.end(), background);
        if (skipped > 0)
            sink.PlainRows(rows - 1 - row - skipped, skipped, background);
        row += 1 + skipped;
    };
    auto put = [&](uint8_t index) { line[size_t(x++)] = palette[index]; };
    while (true) {
        auto count = file.u8(), value = file.u8();
        if (!count || !value)
            return false;  // the picture's end is missing
        if (*count > 0) {
            if (row >= rows || x + *count > width)
                return false;
            for (int i = 0; i < *count; ++i)
                put(four ? uint8_t(i % 2 == 0 ? *value >> 4 : *value & 0xF) : *value);
            continue;
        }
        if (*value == 0) {
            if (row >= rows)
                return false;
            x = 0;
            leaveRow(0);
        } else if (*value == 1) {
            if (row < rows)
                leaveRow(rows - 1 - row);
            return true;
        } else if (*value == 2) {
            auto right = file.u8(), up = file.u8();
            if (!right || !up || x + *right > width || row + *up > rows)
                return false;
            x += *right;
            // The rows passed over and the new row's pixels before x keep index 0.
            if (*up > 0)
                leaveRow(*up - 1);
        } else {
            const int n = *value;
            const size_t stored = four ? (size_t(n) + 1) / 2 : size_t(n);
            auto indices = file.bytes(stored);
            if (!indices || row >= rows || x + n > width || !file.skip(stored % 2))
                return false;
            for (int i = 0; i < n; ++i)
                put(four ? uint8_t(i % 2 == 0 ? (*indices)[size_t(i / 2)] >> 4 : (*indices)[size_t(i / 2)] & 0xF)
                         : (*indices)[size_t(i)]);
        }
    }
}

// Rows into a texture.
class TextureSink : public BmpRowSink {
public:
    std::optional<Texture> texture;

    bool Begin(int width, int rows) override
    {
        texture.emplace(width, rows);
        return true;
    }
    void Row(int y, const uint32_t* pixels) override
    {
        for (int x = 0; x < texture->Width(); ++x)
            texture->SetTexel(x, y, uint8_t(pixels[x] >> 16), uint8_t(pixels[x] >> 8), uint8_t(pixels[x]));
    }
    void PlainRows(int first, int count, uint32_t colour) override
    {
        for (int y = first; y < first + count; ++y)
            for (int x = 0; x < texture->Width(); ++x)
                texture->SetTexel(x, y, uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour));
    }
};

bool TooLarge(const InfoHeader& header)
{
    return header.width > kMaxSide || header.rows > kMaxSide
        || header.width * header.rows > foundation::kMaxPicturePixels;
}

}  // namespace

std::optional<BmpRefusal> DecodeBmpRows(const foundation::ByteSource& bytes, BmpRowSink& sink)
{
    std::vector<uint8_t> head(std::min(bytes.size(), kMaxHeadSize));
    if (!bytes.ReadAt(0, head))
        return BmpRefusal::Damaged;
    ByteReader file(head);
    auto pixelOffset = ReadFileHeader(file);
    if (!pixelOffset)
        return head.size() >= 2 && head[0] == 'B' && head[1] == 'M' ? BmpRefusal::Damaged : BmpRefusal::NotABitmap;
    auto header = ReadInfoHeader(file);
    if (!header)
        return BmpRefusal::Damaged;
    if (header->width > kMaxSide || header->rows > kMaxSide)
        return BmpRefusal::TooLarge;
    auto palette = ReadPalette(file, *header);
    if (!palette)
        return BmpRefusal::Damaged;
    if (!sink.Begin(int(header->width), int(header->rows)))
        return BmpRefusal::TooLarge;
    const bool rle = header->compression == kBiRle8 || header->compression == kBiRle4;
    SourceReader rows(bytes);
    const bool read = rle ? ReadRleRows(rows, *pixelOffset, *header, *palette, sink)
                          : ReadRows(rows, *pixelOffset, *header, *palette, sink);
    if (!read)
        return BmpRefusal::Damaged;
    return std::nullopt;
}

std::variant<Texture, BmpRefusal> DecodeBmpFile(std::span<const uint8_t> bytes)
{
    // A texture is the picture's full size: the pixel limit holds before it is made.
    ByteReader file(bytes);
    if (ReadFileHeader(file)) {
        if (auto header = ReadInfoHeader(file); header && TooLarge(*header))
            return BmpRefusal::TooLarge;
    }
    TextureSink sink;
    if (std::optional<BmpRefusal> refused = DecodeBmpRows(foundation::MemoryBytes(bytes), sink))
        return *refused;
    return std::move(*sink.texture);
}

std::optional<Texture> DecodeBmp(std::span<const uint8_t> bytes)
{
    std::variant<Texture, BmpRefusal> decoded = DecodeBmpFile(bytes);
    if (Texture* texture = std::get_if<Texture>(&decoded))
        return std::move(*texture);
    return std::nullopt;
}

}  // namespace scene
