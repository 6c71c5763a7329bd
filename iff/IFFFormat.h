#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "foundation/ByteIO.h"
#include "foundation/TypeCode.h"
#include "foundation/TypeCode.h"

// The on-disk layout of the game's object files: a 64-byte file header, then a
// flat list of chunks, each a header and its payload, with no padding between
// them. Layout 1.0 has 16-byte chunk headers and a separate name list; layout 2.x
// has 76-byte headers with an inline label and an optional `rsmp` map chunk
// whose position sits in bytes 60-63 of the file header. Header numbers are big-endian.

namespace iff {

enum class Layout { V10, V2 };

inline constexpr std::int32_t kFileHeaderSize = 64;
inline constexpr std::int32_t kChunkHeaderSize10 = 16;
inline constexpr std::int32_t kChunkHeaderSize2 = 76;
constexpr std::int32_t ChunkHeaderSize(Layout layout)
{
    return layout == Layout::V10 ? kChunkHeaderSize10 : kChunkHeaderSize2;
}

// Low byte of the flags word; the high byte is the 2.x variant.
inline constexpr std::uint16_t kFlagFree = 0x04;      // unused space, type "XXXX"
inline constexpr std::uint16_t kFlagInternal = 0x08;  // 1.0 bookkeeping (the name list)
inline constexpr std::uint16_t kFlagNative = 0x10;    // payload is little-endian

inline constexpr std::uint32_t kTypeFree = foundation::TypeCode("XXXX");
inline constexpr std::uint32_t kTypeMap = foundation::TypeCode("rsmp");
inline constexpr std::uint32_t kTypeNameList = foundation::TypeCode("NAME");

// Chunk sizes above this end a 2.x scan; payloads above it are refused.
inline constexpr std::uint32_t kMaxPayloadSize = 0x40000000;
// Free bytes at which a changed file is compacted at close.
inline constexpr std::int32_t kCompactThreshold = 10240;
// Compaction moves chunks in blocks of at most this many bytes.
inline constexpr std::int32_t kCompactBlockSize = 51200;
// Labels are 63 characters and a zero in a 64-byte field.
inline constexpr std::int32_t kLabelFieldSize = 64;
inline constexpr std::size_t kMaxLabelLength = 63;

inline constexpr std::uint16_t kVersion20 = 0x0200;
inline constexpr std::uint16_t kVersion25 = 0x0205;

std::array<std::uint8_t, kFileHeaderSize> FileHeader10();
// Always version 2.5; `mapOffset` 0 when the file has no valid map.
std::array<std::uint8_t, kFileHeaderSize> FileHeader25(std::uint32_t mapOffset);

bool IsFileHeader10(std::span<const std::uint8_t> header);

struct FileHeader2 {
    std::uint16_t version;    // major * 256 + minor: 2.0 or 2.5
    std::uint32_t mapOffset;  // 0 for 2.0, whatever bytes 60-63 hold
};
// None for a mismatch or a version other than 2.0 and 2.5.
std::optional<FileHeader2> ParseFileHeader2(std::span<const std::uint8_t> header);

struct ChunkHeader {
    std::uint32_t type = 0;
    std::uint32_t size = 0;  // whole chunk, header included
    std::int16_t id = 0;
    std::uint16_t flags = 0;
    std::int32_t nameKey = -1;  // 1.0 only
    std::string label;          // 2.x only: up to the first zero, at most 63 bytes
};

std::optional<ChunkHeader> ReadChunkHeader(foundation::ByteReader& reader, Layout layout);
// The label is cut at 63 bytes (or its first zero) and zero-filled to 64.
void WriteChunkHeader(foundation::ByteWriter& writer, Layout layout, const ChunkHeader& header);

}  // namespace iff
