/*
 * Builds and recognises the 64-byte file headers, and converts chunk headers between bytes and
 * ChunkHeader. The 1.0 header is a fixed text compared byte for byte. A 2.x header is matched
 * against a pattern whose wildcard bytes carry the version digits and a big-endian map offset, and
 * a 2.5 header is made by patching the 1.0 text. Chunk headers share type, size, id and flags,
 * then carry either a 1.0 name key or a 64-byte 2.x label field.
 */
#include "iff/IFFFormat.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace iff {

namespace {

// The two texts of the 1.0 header, each with its zero byte, make 64 bytes.
constexpr char kHeaderText10[] = "IFF FILE 1.0:TYPE FOLLOWED BY SIZE\0 PELLO KRATHWIN & TORVA 1996";
static_assert(sizeof kHeaderText10 == kFileHeaderSize);
// '*' matches any byte: the version digits and the map offset.
constexpr char kHeaderPattern2[] = "IFF FILE *.*:TYPE FOLLOWED BY SIZE\0 PELLO KRATHWIN & TORVA 1****";
// The pattern needs one more byte than the header for its terminating zero; the compare loop stops
// at 64 and never reads it.
static_assert(sizeof kHeaderPattern2 == kFileHeaderSize + 1);
constexpr std::size_t kVersionMajorAt = 9;
constexpr std::size_t kVersionMinorAt = 11;
constexpr std::size_t kMapOffsetAt = 60;

}  // namespace

std::array<std::uint8_t, kFileHeaderSize> FileHeader10()
{
    std::array<std::uint8_t, kFileHeaderSize> header;
    std::memcpy(header.data(), kHeaderText10, kFileHeaderSize);
    return header;
}

std::array<std::uint8_t, kFileHeaderSize> FileHeader25(std::uint32_t mapOffset)
{
    std::array<std::uint8_t, kFileHeaderSize> header = FileHeader10();
    header[kVersionMajorAt] = '2';
    header[kVersionMinorAt] = '5';
    // The offset goes big-endian into bytes 60-63, over what the 1.0 text held there.
    foundation::ByteWriter writer{std::span(header).subspan(kMapOffsetAt)};
    writer.u32be(mapOffset);
    return header;
}

bool IsFileHeader10(std::span<const std::uint8_t> header)
{
    return header.size() >= kFileHeaderSize && std::memcmp(header.data(), kHeaderText10, kFileHeaderSize) == 0;
}

std::optional<FileHeader2> ParseFileHeader2(std::span<const std::uint8_t> header)
{
    if (header.size() < kFileHeaderSize)
        return std::nullopt;
    for (std::size_t i = 0; i < kFileHeaderSize; ++i)
        if (kHeaderPattern2[i] != '*' && header[i] != static_cast<std::uint8_t>(kHeaderPattern2[i]))
            return std::nullopt;
    // Digits are taken as byte minus '0' in 8 bits, as any byte may stand there.
    auto major = static_cast<std::uint8_t>(header[kVersionMajorAt] - '0');
    auto minor = static_cast<std::uint8_t>(header[kVersionMinorAt] - '0');
    // Example: 2 and 0 give 0x0200, which is kVersion20; the map offset bytes are then ignored and
    // reported as 0.
    std::uint16_t version = static_cast<std::uint16_t>(major * 256 + minor);
    if (version == kVersion20)
        return FileHeader2{version, 0};
    if (version != kVersion25)
        return std::nullopt;
    // The size check at the top ensures the four bytes at 60 exist, so this read cannot come up
    // empty.
    foundation::ByteReader reader(header.subspan(kMapOffsetAt, 4));
    return FileHeader2{version, *reader.u32be()};
}

std::optional<ChunkHeader> ReadChunkHeader(foundation::ByteReader& reader, Layout layout)
{
    // The whole header is taken as one slice, so short input gives nullopt before any field is
    // read. The fields then fill exactly 4+4+2+2+4 = 16 or 4+4+2+2+64 = 76 bytes.
    auto slice = reader.sub(static_cast<std::size_t>(ChunkHeaderSize(layout)));
    if (!slice)
        return std::nullopt;
    ChunkHeader header;
    header.type = *slice->tag();
    header.size = *slice->u32be();
    header.id = *slice->i16be();
    header.flags = *slice->u16be();
    if (layout == Layout::V10) {
        header.nameKey = *slice->i32be();
    } else {
        auto field = *slice->bytes(kLabelFieldSize);
        // Only the first 63 bytes are looked at, so a field with no zero byte still yields at most
        // 63 characters.
        std::string_view text(reinterpret_cast<const char*>(field.data()), kMaxLabelLength);
        header.label = std::string(text.substr(0, text.find('\0')));
    }
    return header;
}

void WriteChunkHeader(foundation::ByteWriter& writer, Layout layout, const ChunkHeader& header)
{
    writer.tag(header.type);
    writer.u32be(header.size);
    writer.i16be(header.id);
    writer.u16be(header.flags);
    if (layout == Layout::V10) {
        writer.i32be(header.nameKey);
        return;
    }
    std::string_view label = header.label;
    // find gives npos when there is no zero, so min picks 63. A 70-byte label is written as 63
    // bytes followed by one zero byte.
    label = label.substr(0, std::min(label.find('\0'), kMaxLabelLength));
    writer.bytes(label);
    writer.fill(0, kLabelFieldSize - label.size());
}

}  // namespace iff
