#pragma once

#include "export/core/Images.h"
#include "foundation/Refusable.h"
#include "foundation/TypeCode.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// SPR2: one sprite resource holding one run-length coded frame per view. A frame is rows of
// 16-bit command words (3-bit opcode, 13-bit count) followed by their pixels; a pixel is a
// depth byte and a colour byte, and depth 255 means nothing is drawn there.

namespace exporter {

inline constexpr std::uint32_t kTypeSprite2 = foundation::TypeCode("SPR2");

// Four 16-bit signed values in this order, as the frame encoder receives them.
struct Rect16 {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
};

enum Sprite2Opcode : uint16_t {
    kSprite2RowStart = 0x0000,     // count: bytes from this word to the next row start, skip or end
    kSprite2Opaque = 0x2000,       // count pixels of depth byte then colour byte
    kSprite2ThreeBytes = 0x4000,   // count × 3 bytes, padded to even
    kSprite2Transparent = 0x6000,  // count pixels skipped
    kSprite2SkipRows = 0x8000,     // count empty rows
    kSprite2End = 0xA000,
    kSprite2OneByte = 0xC000,  // count bytes, padded to even
    kSprite2NoData = 0xE000,
};

constexpr uint16_t kSprite2OpcodeMask = 0xE000;
constexpr uint16_t kSprite2CountMask = 0x1FFF;
constexpr uint8_t kTransparentDepth = 255;
constexpr uint32_t kSprite2Version = 1000;
constexpr uint32_t kSprite2FrameFlags = 3;
constexpr size_t kSprite2FrameHeaderSize = 16;

// Encodes the pixels of `bounds` (rows top to bottom − 1 counted from the picture's top,
// columns left to right − 1) of two bitmaps of the same size. Bytes 8-9 of the header hold
// 0xA3 0xA3, the fill of a new resource buffer. Nothing when the bitmaps differ in size,
// the bounds leave the bitmaps, or a run or row is too long for a 13-bit count.
std::optional<std::vector<uint8_t>> EncodeSprite2Frame(const Bitmap8View& colour, const Bitmap8View& depth,
                                                       Rect16 origin, Rect16 bounds);

// The frame written for a view that has no bitmaps: width 0 and height 0 only.
std::vector<uint8_t> EmptySprite2Frame();

// The payload: version, frame count, palette id, the frame offset table from byte 12, fill
// bytes 0xA3 up to 48 × frame count, then the frames one after the other.
std::vector<uint8_t> BuildSprite2Payload(uint32_t paletteId, std::span<const std::vector<uint8_t>> frames);
size_t Sprite2FramesStart(size_t frameCount);

struct Sprite2Header {
    uint32_t version = 0;
    uint32_t frameCount = 0;
    uint32_t paletteId = 0;
    std::vector<uint32_t> frameOffsets;
};

// Nothing when the payload is shorter than its header and offset table.
std::optional<Sprite2Header> ReadSprite2Header(std::span<const uint8_t> payload);

// Frame k's bytes: from its offset to the next frame's offset, or to the end of the payload.
// Nothing when k or its offset lies outside the payload.
std::optional<std::span<const uint8_t>> Sprite2FrameBytes(std::span<const uint8_t> payload, const Sprite2Header& header,
                                                          uint32_t k);

struct DecodedSprite2Frame {
    int width = 0;
    int height = 0;
    uint32_t flags = 0;
    uint16_t transparentColour = 0;
    int16_t yOffset = 0;
    int16_t xOffset = 0;
    // width × height, top row first. Pixels that the frame does not store have depth 255
    // and the transparent colour.
    std::vector<uint8_t> colour;
    std::vector<uint8_t> depth;
};

// A frame's header fields, without its pixels (`colour` and `depth` stay empty). Nothing when
// the frame is shorter than its header, unless it is the empty 4-byte frame.
std::optional<DecodedSprite2Frame> ReadSprite2FrameHeader(std::span<const uint8_t> frame);

// One run of stored pixels of row y from column x: depth and colour byte pairs, inside the
// frame's width and height.
using Sprite2Run = std::function<void(size_t x, size_t y, std::span<const uint8_t> pairs)>;

// Walks a frame's commands without keeping its pixels, for a reader that wants them in another
// form. False on the faults that make DecodeSprite2Frame give nothing.
bool WalkSprite2Frame(std::span<const uint8_t> frame, const DecodedSprite2Frame& header, const Sprite2Run& run);

// Walks a frame's commands back into pixels. Runs of three- and one-byte pixels, which the
// encoder never writes, are stepped over and leave their pixels undrawn. Nothing when the
// frame is truncated, has no end word, a row's commands overrun the row, a command stands
// outside a row, or a pixel falls outside width × height.
std::optional<DecodedSprite2Frame> DecodeSprite2Frame(std::span<const uint8_t> frame);

// What one sprite may make a reader decode, whatever its header claims. A painting has 12
// frames of at most 128 by about 100 pixels; the game's largest objects stay far below too.
constexpr uint32_t kMaxSprite2Frames = 4096;
constexpr size_t kMaxSprite2FramePixels = size_t(1) << 20;  // one frame, width × height
constexpr size_t kMaxSprite2Pixels = size_t(1) << 23;       // all distinct frames together

// The bounds above as one value: a reader may choose tighter ones (a fuzz target does, so
// that each input is quick).
struct Sprite2Limits {
    uint32_t frames = kMaxSprite2Frames;
    size_t framePixels = kMaxSprite2FramePixels;
    size_t pixels = kMaxSprite2Pixels;
};

// A whole sprite decoded. Frames whose offsets are the same share their bytes and are
// decoded once: a frame table may point a thousand times at one frame.
struct DecodedSprite2 {
    Sprite2Header header;
    // Each distinct frame once; none where it is malformed or larger than one frame may be.
    std::vector<std::optional<DecodedSprite2Frame>> distinct;
    // Frame k is distinct[frameIndex[k]]; -1 when its offset lies outside the payload.
    std::vector<int32_t> frameIndex;

    size_t FrameCount() const { return frameIndex.size(); }
    // Null for a malformed frame.
    const DecodedSprite2Frame* Frame(size_t k) const;
    // The first frame before k that is the same decoded frame, or k itself.
    size_t FirstSharing(size_t k) const;
    size_t MalformedCount() const;
};

// Refused, with the reason, when the payload is shorter than its header and offset table,
// claims more frames than the limits allow, or its distinct frames would decode to more
// pixels together than they allow (what their headers state is checked before decoding).
// A frame stating more pixels than one frame may have is malformed and not decoded.
foundation::Refusable<DecodedSprite2> DecodeSprite2(std::span<const uint8_t> payload,
                                                    const Sprite2Limits& limits = {});

}  // namespace exporter
