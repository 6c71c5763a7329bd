/*
 * Parses a sprite payload into decoded colour and depth planes; the payload holds a 12-byte
 * header, a table of 32-bit frame offsets and run-length frames. DecodeSprite2 checks the claimed
 * frame count and each frame's stated size against the limits before allocating anything. It
 * groups frames whose offsets coincide, so each distinct frame is decoded once, and records each
 * frame number's index into the distinct list. DecodeSprite2Frame reads the fixed frame header.
 * WalkSprite2Frame then follows the row-start, skip-rows and end words, and WalkRow hands each
 * opaque run to a callback that writes it into the planes.
 */
#include "export/core/Sprite2.h"

#include "foundation/ByteIO.h"

#include <algorithm>
#include <string>

namespace exporter {

namespace {

// Each opaque run of a row, its pixels checked against the frame's size before `run` sees them.
bool WalkRow(std::span<const uint8_t> row, size_t y, const DecodedSprite2Frame& frame, const Sprite2Run& run)
{
    foundation::ByteReader reader(row);
    size_t x = 0;
    while (!reader.atEnd()) {
        auto word = reader.u16le();
        if (!word)
            return false;
        // The word splits by the two masks into a count and an opcode; what the count measures
        // depends on the opcode.
        const size_t count = *word & kSprite2CountMask;
        switch (*word & kSprite2OpcodeMask) {
        case kSprite2Opaque: {
            // An opaque run carries two bytes per pixel, a depth then a colour, so a count of 3
            // reads 6 bytes.
            auto pixels = reader.bytes(2 * count);
            if (!pixels)
                return false;
            // Zero-length runs skip this test; a run ending exactly at the width, x 6 plus count 4
            // on a 10-wide frame, passes.
            if (count > 0 && (y >= static_cast<size_t>(frame.height) || x + count > static_cast<size_t>(frame.width)))
                return false;
            if (count > 0)
                run(x, y, *pixels);
            x += count;
            break;
        }
        // Transparent runs only move x; an x past the width is caught at the next opaque run, not
        // here.
        case kSprite2Transparent: x += count; break;
        case kSprite2ThreeBytes:
        case kSprite2OneByte: {
            // Three-byte and one-byte runs are stepped over undrawn, their data rounded up to an
            // even length so the next word stays aligned: 5 one-byte pixels skip 6 bytes, 3
            // three-byte pixels skip 10.
            size_t length = (*word & kSprite2OpcodeMask) == kSprite2ThreeBytes ? 3 * count : count;
            if (!reader.skip((length + 1) & ~size_t(1)))
                return false;
            x += count;
            break;
        }
        // A no-data word changes nothing, not even x.
        case kSprite2NoData: break;
        default:  // a row start, skip or end inside a row
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<DecodedSprite2Frame> ReadSprite2FrameHeader(std::span<const uint8_t> frame)
{
    foundation::ByteReader header(frame);
    auto width = header.u16le();
    auto height = header.u16le();
    // Fewer than four bytes is never a frame, not even an empty one.
    if (!width || !height)
        return std::nullopt;
    // Returned as is for the short form, so its flags, offsets and planes keep their defaults.
    DecodedSprite2Frame decoded;
    if (frame.size() < kSprite2FrameHeaderSize) {
        // A view without bitmaps is stored as width 0, height 0 and nothing else.
        if (*width == 0 && *height == 0)
            return decoded;
        return std::nullopt;
    }
    decoded.flags = *header.u32le();
    (void)header.skip(2);
    decoded.transparentColour = *header.u16le();
    // The y offset comes before the x offset, the order EncodeSprite2Frame writes them in.
    decoded.yOffset = *header.i16le();
    decoded.xOffset = *header.i16le();
    decoded.width = *width;
    decoded.height = *height;
    return decoded;
}

bool WalkSprite2Frame(std::span<const uint8_t> frame, const DecodedSprite2Frame& header, const Sprite2Run& run)
{
    // The short form has no command stream; it walks successfully only when the header says 0 by
    // 0.
    if (frame.size() < kSprite2FrameHeaderSize)
        return header.width == 0 && header.height == 0;
    foundation::ByteReader stream(frame.subspan(kSprite2FrameHeaderSize));
    size_t y = 0;
    for (;;) {
        // Kept because a row-start's count is measured from its own word, so the reader steps back
        // to it.
        const size_t at = stream.position();
        auto word = stream.u16le();
        if (!word)
            return false;  // no end word
        const size_t count = *word & kSprite2CountMask;
        switch (*word & kSprite2OpcodeMask) {
        case kSprite2End: return true;
        // Skipped rows draw nothing and only move y on by the count.
        case kSprite2SkipRows: y += count; break;
        case kSprite2RowStart: {
            // The count runs from the row's own word to the next row's.
            if (count < 2 || !stream.seek(at))
                return false;
            // Example: a row-start count of 8 takes the start word plus 6 bytes, such as one
            // opaque word with two pixels, and WalkRow sees only those 6.
            auto row = stream.bytes(count);
            if (!row || !WalkRow(row->subspan(2), y, header, run))
                return false;
            // Each row-start is one row whatever it holds; an empty row of count 2 still advances
            // y.
            ++y;
            break;
        }
        // A run opcode at this level, outside any row, rejects the frame.
        default: return false;
        }
    }
}

std::optional<DecodedSprite2Frame> DecodeSprite2Frame(std::span<const uint8_t> frame)
{
    // A failed header returns here, as does the short form, which comes back with empty planes.
    std::optional<DecodedSprite2Frame> decoded = ReadSprite2FrameHeader(frame);
    if (!decoded || frame.size() < kSprite2FrameHeaderSize)
        return decoded;
    const size_t pixels = static_cast<size_t>(decoded->width) * static_cast<size_t>(decoded->height);
    // Keeps a lying header from asking for gigabytes.
    if (pixels > kMaxSprite2FramePixels)
        return std::nullopt;
    // Every pixel starts transparent, with depth kTransparentDepth and the low byte of the
    // header's transparent colour; pixels no opaque run reaches keep these values.
    decoded->colour.assign(pixels, static_cast<uint8_t>(decoded->transparentColour));
    decoded->depth.assign(pixels, kTransparentDepth);
    // WalkRow has already held each run inside width and height, so at + i stays within the
    // planes; y includes skipped rows.
    const auto store = [&](size_t x, size_t y, std::span<const uint8_t> pairs) {
        const size_t at = y * static_cast<size_t>(decoded->width) + x;
        for (size_t i = 0; i < pairs.size() / 2; ++i) {
            decoded->depth[at + i] = pairs[2 * i];
            decoded->colour[at + i] = pairs[2 * i + 1];
        }
    };
    // A failure part way discards the planes already written; a partial frame is never returned.
    if (!WalkSprite2Frame(frame, *decoded, store))
        return std::nullopt;
    return decoded;
}

std::optional<Sprite2Header> ReadSprite2Header(std::span<const uint8_t> payload)
{
    foundation::ByteReader reader(payload);
    auto version = reader.u32le();
    auto frameCount = reader.u32le();
    auto paletteId = reader.u32le();
    // The offset table must fit in the bytes after the 12-byte header, so a count of 5 needs at
    // least 20 more; this is what lets each read in the loop succeed.
    if (!version || !frameCount || !paletteId || *frameCount > reader.remaining() / 4)
        return std::nullopt;
    Sprite2Header header{*version, *frameCount, *paletteId, {}};
    header.frameOffsets.reserve(*frameCount);
    for (uint32_t k = 0; k < *frameCount; ++k)
        header.frameOffsets.push_back(*reader.u32le());
    return header;
}

std::optional<std::span<const uint8_t>> Sprite2FrameBytes(std::span<const uint8_t> payload, const Sprite2Header& header,
                                                          uint32_t k)
{
    if (k >= header.frameOffsets.size() || header.frameOffsets[k] > payload.size())
        return std::nullopt;
    // Frame k ends at the smallest offset lying past its start, or at the payload's end; equal
    // offsets belong to frames sharing its bytes. Example: offsets 40, 100, 40, 70 in 150 bytes
    // give frame 0 bytes 40 to 70 and frame 1 bytes 100 to 150.
    const size_t begin = header.frameOffsets[k];
    size_t end = payload.size();
    for (uint32_t offset : header.frameOffsets)
        if (offset > begin && offset < end)
            end = offset;
    return payload.subspan(begin, end - begin);
}

const DecodedSprite2Frame* DecodedSprite2::Frame(size_t k) const
{
    // frameIndex is -1 for a frame whose offset lay past the payload; that and a distinct entry
    // that failed to decode both give null.
    if (k >= frameIndex.size() || frameIndex[k] < 0)
        return nullptr;
    const auto& frame = distinct[static_cast<size_t>(frameIndex[k])];
    return frame ? &*frame : nullptr;
}

size_t DecodedSprite2::FirstSharing(size_t k) const
{
    if (k >= frameIndex.size() || frameIndex[k] < 0)
        return k;
    // The first frame number with the same distinct index; a frame without a distinct entry is its
    // own first.
    return static_cast<size_t>(std::find(frameIndex.begin(), frameIndex.end(), frameIndex[k]) - frameIndex.begin());
}

size_t DecodedSprite2::MalformedCount() const
{
    size_t malformed = 0;
    // Counted per frame number, so a malformed frame shared by three numbers counts three times.
    for (size_t k = 0; k < frameIndex.size(); ++k)
        malformed += Frame(k) ? 0 : 1;
    return malformed;
}

foundation::Refusable<DecodedSprite2> DecodeSprite2(std::span<const uint8_t> payload, const Sprite2Limits& limits)
{
    using Result = foundation::Refusable<DecodedSprite2>;
    foundation::ByteReader reader(payload);
    std::optional<uint32_t> count;
    // The count is read on its own so a huge claim is refused before ReadSprite2Header reserves
    // its table; all 12 header bytes must be present.
    if (!reader.skip(4) || !(count = reader.u32le()) || !reader.skip(4))
        return Result::Refuse("the sprite is shorter than its header");
    const uint32_t claimed = *count;
    if (claimed > limits.frames)
        return Result::Refuse("the sprite claims " + std::to_string(claimed) + " frames; at most " +
                              std::to_string(limits.frames) + " are read");
    std::optional<Sprite2Header> header = ReadSprite2Header(payload);
    if (!header)
        return Result::Refuse("the sprite's " + std::to_string(claimed) +
                              " frames do not fit in its payload of " + std::to_string(payload.size()) + " bytes");

    // A frame runs from its offset to the next larger offset of any frame, or to the end.
    std::vector<uint32_t> starts;
    // Offsets inside the payload or exactly at its end become starts; sorted and deduplicated,
    // each start is one distinct frame.
    for (uint32_t offset : header->frameOffsets)
        if (offset <= payload.size())
            starts.push_back(offset);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

    DecodedSprite2 sprite;
    sprite.frameIndex.reserve(header->frameOffsets.size());
    for (uint32_t offset : header->frameOffsets) {
        // A frame's distinct index is its offset's position among the starts; an offset past the
        // payload is absent from them and gets -1.
        auto at = std::lower_bound(starts.begin(), starts.end(), offset);
        sprite.frameIndex.push_back(at == starts.end() || *at != offset ? -1 : static_cast<int32_t>(at - starts.begin()));
    }

    // What the distinct frames state, summed before anything is allocated.
    std::vector<std::span<const uint8_t>> bytes;
    std::vector<bool> fits;
    size_t statedPixels = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        // An offset exactly at the payload's end yields an empty span, which then fails to decode.
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : payload.size();
        bytes.push_back(payload.subspan(starts[i], end - starts[i]));
        foundation::ByteReader frame(bytes.back());
        // A frame too short for its size fields counts 0 pixels here; DecodeSprite2Frame still
        // rejects it.
        const size_t width = frame.u16le().value_or(0);
        const size_t pixels = width * frame.u16le().value_or(0);
        // A frame over the per-frame limit is left out of the total and never decoded, so it
        // becomes malformed instead of refusing the whole sprite.
        fits.push_back(pixels <= limits.framePixels);
        if (fits.back())
            statedPixels += pixels;
    }
    // The total runs over distinct frames, so a shared frame counts once.
    if (statedPixels > limits.pixels)
        return Result::Refuse("the sprite's frames state " + std::to_string(statedPixels) + " pixels; at most " +
                              std::to_string(limits.pixels) + " are decoded");

    sprite.distinct.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        sprite.distinct.push_back(fits[i] ? DecodeSprite2Frame(bytes[i]) : std::nullopt);
    sprite.header = std::move(*header);
    return sprite;
}

}  // namespace exporter
