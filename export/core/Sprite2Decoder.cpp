#include "export/core/Sprite2.h"

#include "export/core/ByteIO.h"

namespace exporter {

namespace {

// Far beyond any view the export makes; keeps a lying header from asking for gigabytes.
constexpr size_t kMaxDecodedPixels = size_t(1) << 20;

bool DecodeRow(std::span<const uint8_t> row, size_t y, DecodedSprite2Frame& frame)
{
    bytes::Reader reader(row);
    size_t x = 0;
    while (reader.Remaining() > 0) {
        uint16_t word;
        if (!reader.U16le(word))
            return false;
        size_t count = word & kSprite2CountMask;
        switch (word & kSprite2OpcodeMask) {
        case kSprite2Opaque:
            if (reader.Remaining() < 2 * count)
                return false;
            for (size_t i = 0; i < count; ++i, ++x) {
                uint8_t depth = 0, colour = 0;
                reader.U8(depth);
                reader.U8(colour);
                if (y >= static_cast<size_t>(frame.height) || x >= static_cast<size_t>(frame.width))
                    return false;
                size_t at = y * frame.width + x;
                frame.depth[at] = depth;
                frame.colour[at] = colour;
            }
            break;
        case kSprite2Transparent:
            x += count;
            break;
        case kSprite2ThreeBytes:
        case kSprite2OneByte: {
            size_t length = (word & kSprite2OpcodeMask) == kSprite2ThreeBytes ? 3 * count : count;
            length = (length + 1) & ~size_t(1);
            if (!reader.Skip(length))
                return false;
            x += count;
            break;
        }
        case kSprite2NoData:
            break;
        default:  // a row start, skip or end inside a row
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<DecodedSprite2Frame> DecodeSprite2Frame(std::span<const uint8_t> frame)
{
    bytes::Reader header(frame);
    uint16_t width, height;
    if (!header.U16le(width) || !header.U16le(height))
        return std::nullopt;
    DecodedSprite2Frame decoded;
    if (frame.size() < kSprite2FrameHeaderSize) {
        // A view without bitmaps is stored as width 0, height 0 and nothing else.
        if (width == 0 && height == 0)
            return decoded;
        return std::nullopt;
    }
    uint16_t unused;
    header.U32le(decoded.flags);
    header.U16le(unused);
    header.U16le(decoded.transparentColour);
    header.S16le(decoded.yOffset);
    header.S16le(decoded.xOffset);
    if (static_cast<size_t>(width) * height > kMaxDecodedPixels)
        return std::nullopt;
    decoded.width = width;
    decoded.height = height;
    decoded.colour.assign(static_cast<size_t>(width) * height, static_cast<uint8_t>(decoded.transparentColour));
    decoded.depth.assign(static_cast<size_t>(width) * height, kTransparentDepth);

    std::span<const uint8_t> stream = frame.subspan(kSprite2FrameHeaderSize);
    size_t at = 0;
    size_t y = 0;
    for (;;) {
        bytes::Reader reader(stream.subspan(at));
        uint16_t word;
        if (!reader.U16le(word))
            return std::nullopt;  // no end word
        size_t count = word & kSprite2CountMask;
        switch (word & kSprite2OpcodeMask) {
        case kSprite2End:
            return decoded;
        case kSprite2SkipRows:
            y += count;
            at += 2;
            break;
        case kSprite2RowStart:
            if (count < 2 || count > stream.size() - at)
                return std::nullopt;
            if (!DecodeRow(stream.subspan(at + 2, count - 2), y, decoded))
                return std::nullopt;
            ++y;
            at += count;
            break;
        default:
            return std::nullopt;
        }
    }
}

std::optional<Sprite2Header> ReadSprite2Header(std::span<const uint8_t> payload)
{
    bytes::Reader reader(payload);
    Sprite2Header header;
    if (!reader.U32le(header.version) || !reader.U32le(header.frameCount) || !reader.U32le(header.paletteId))
        return std::nullopt;
    if (header.frameCount > reader.Remaining() / 4)
        return std::nullopt;
    header.frameOffsets.resize(header.frameCount);
    for (uint32_t& offset : header.frameOffsets)
        reader.U32le(offset);
    return header;
}

std::optional<std::span<const uint8_t>> Sprite2FrameBytes(
    std::span<const uint8_t> payload, const Sprite2Header& header, uint32_t k)
{
    if (k >= header.frameOffsets.size() || header.frameOffsets[k] > payload.size())
        return std::nullopt;
    const size_t begin = header.frameOffsets[k];
    size_t end = payload.size();
    for (uint32_t offset : header.frameOffsets)
        if (offset > begin && offset < end)
            end = offset;
    return payload.subspan(begin, end - begin);
}

}  // namespace exporter
