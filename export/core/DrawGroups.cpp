/*
 * Reads and writes draw-group payloads and moves sprite offsets to captured view boxes. Reading
 * picks a layout by version: 20003 and later use 32-bit counts and fields, older ones 16-bit
 * counts with byte-wide masks and zooms, and depth only from 20001 on. Writing always emits the
 * version 20004 layout. Each reader returns false at its first short read, and
 * ReadDrawGroupPayload then drops the partial list.
 */
#include "export/core/DrawGroups.h"

#include "foundation/ByteIO.h"

#include <bit>

namespace exporter {

DrawGroupImage* DrawGroupList::FindImage(int direction, int zoom)
{
    // The non-const overload calls the const one and casts the result back, which holds because
    // this object is itself non-const.
    return const_cast<DrawGroupImage*>(static_cast<const DrawGroupList*>(this)->FindImage(direction, zoom));
}

const DrawGroupImage* DrawGroupList::FindImage(int direction, int zoom) const
{
    // A negative direction or one above 31 would shift the 32-bit mask out of range, so it is
    // refused first.
    if (direction < 0 || direction > 31)
        return nullptr;
    // Images are searched in list order, so a later image with the same direction and zoom is
    // never returned.
    for (const DrawGroupImage& image : images)
        if ((image.directionMask >> direction & 1) != 0 && image.zoom == static_cast<uint32_t>(zoom))
            return &image;
    return nullptr;
}

namespace {

constexpr int16_t kFirstVersionWithWideCounts = 20003;
constexpr int16_t kFirstVersionWithDepth = 20001;
constexpr int16_t kDrawnSpriteKind = -3;  // older versions list other kinds, which are dropped

// Moves a read value into place; false for a short read.
template <typename T> bool Take(std::optional<T> value, T& into)
{
    if (!value)
        return false;
    into = *value;
    return true;
}

bool TakeFloat(std::optional<uint32_t> bits, float& into)
{
    if (!bits)
        return false;
    into = std::bit_cast<float>(*bits);
    return true;
}

bool ReadWideImages(foundation::ByteReader& reader, int16_t version, std::vector<DrawGroupImage>& images)
{
    uint32_t imageCount = 0;
    if (!Take(reader.u32le(), imageCount))
        return false;
    // Each pass reads at least 12 bytes, so a count that lies ends at the payload's end.
    for (uint32_t i = 0; i < imageCount; ++i) {
        DrawGroupImage image;
        uint32_t spriteCount = 0;
        if (!Take(reader.u32le(), image.directionMask) || !Take(reader.u32le(), image.zoom)
            || !Take(reader.u32le(), spriteCount))
            return false;
        for (uint32_t s = 0; s < spriteCount; ++s) {
            DrawGroupSprite sprite;
            if (!Take(reader.i32le(), sprite.reference1) || !Take(reader.i32le(), sprite.reference2)
                || !Take(reader.i32le(), sprite.xOffset) || !Take(reader.i32le(), sprite.yOffset)
                || !TakeFloat(reader.u32le(), sprite.depth) || !Take(reader.u32le(), sprite.flags))
                return false;
            // Only versions above 20003 carry the two extra floats; a 20003 payload leaves them at
            // zero.
            if (version > kFirstVersionWithWideCounts
                && (!TakeFloat(reader.u32le(), sprite.further1) || !TakeFloat(reader.u32le(), sprite.further2)))
                return false;
            image.sprites.push_back(sprite);
        }
        images.push_back(std::move(image));
    }
    return true;
}

bool ReadNarrowImages(foundation::ByteReader& reader, int16_t version, std::vector<DrawGroupImage>& images)
{
    uint16_t imageCount = 0;
    if (!Take(reader.u16le(), imageCount))
        return false;
    for (uint16_t i = 0; i < imageCount; ++i) {
        DrawGroupImage image;
        uint16_t spriteCount = 0;
        uint8_t mask = 0, zoom = 0;
        // Narrow images store the sprite count before the byte-wide mask and zoom, the reverse of
        // the wide layout's order.
        if (!Take(reader.u16le(), spriteCount) || !Take(reader.u8(), mask) || !Take(reader.u8(), zoom))
            return false;
        image.directionMask = mask;
        image.zoom = zoom;
        for (uint16_t s = 0; s < spriteCount; ++s) {
            int16_t kind = 0, reference1 = 0, reference2 = 0, flags = 0, x = 0, y = 0;
            if (!Take(reader.i16le(), kind) || !Take(reader.i16le(), reference1) || !Take(reader.i16le(), reference2)
                || !Take(reader.i16le(), flags) || !Take(reader.i16le(), x) || !Take(reader.i16le(), y))
                return false;
            float depth = 0;
            // Depth is read before the kind is checked, so dropped sprites still consume their
            // bytes and the next sprite starts at the right place.
            if (version >= kFirstVersionWithDepth && !TakeFloat(reader.u32le(), depth))
                return false;
            if (kind != kDrawnSpriteKind)
                continue;
            DrawGroupSprite sprite;
            sprite.reference1 = reference1;
            sprite.reference2 = reference2;
            // Flags are sign-extended, so a stored -1 becomes 0xFFFFFFFF rather than 0x0000FFFF.
            sprite.flags = static_cast<uint32_t>(static_cast<int32_t>(flags));
            sprite.xOffset = x;
            sprite.yOffset = y;
            sprite.depth = depth;
            image.sprites.push_back(sprite);
        }
        images.push_back(std::move(image));
    }
    return true;
}

}  // namespace

std::optional<std::vector<DrawGroupImage>> ReadDrawGroupPayload(std::span<const uint8_t> payload)
{
    foundation::ByteReader reader(payload);
    auto version = reader.i16le();
    if (!version)
        return std::nullopt;
    std::vector<DrawGroupImage> images;
    // 20003 or above reads wide; anything below, negative versions included, reads narrow.
    bool ok = *version >= kFirstVersionWithWideCounts ? ReadWideImages(reader, *version, images)
                                                      : ReadNarrowImages(reader, *version, images);
    if (!ok)
        return std::nullopt;
    return images;
}

size_t DrawGroupPayloadSize(const DrawGroupList& list)
{
    // Two bytes of version and four of image count; each image adds 12 bytes of mask, zoom and
    // count, and each sprite 32, its eight 4-byte fields. One image with three sprites gives 6 +
    // 12 + 96 = 114 bytes.
    size_t size = 2 + 4;
    for (const DrawGroupImage& image : list.images)
        size += 12 + 32 * image.sprites.size();
    return size;
}

std::vector<uint8_t> WriteDrawGroupPayload(const DrawGroupList& list)
{
    std::vector<uint8_t> payload;
    payload.reserve(DrawGroupPayloadSize(list));
    foundation::ByteWriter writer(payload);
    writer.i16le(kDrawGroupVersion);
    writer.u32le(static_cast<uint32_t>(list.images.size()));
    for (const DrawGroupImage& image : list.images) {
        writer.u32le(image.directionMask);
        writer.u32le(image.zoom);
        writer.u32le(static_cast<uint32_t>(image.sprites.size()));
        for (const DrawGroupSprite& sprite : image.sprites) {
            writer.i32le(sprite.reference1);
            writer.i32le(sprite.reference2);
            writer.i32le(sprite.xOffset);
            writer.i32le(sprite.yOffset);
            // Floats are stored as their raw bit pattern, the inverse of TakeFloat.
            writer.u32le(std::bit_cast<uint32_t>(sprite.depth));
            writer.u32le(sprite.flags);
            writer.u32le(std::bit_cast<uint32_t>(sprite.further1));
            writer.u32le(std::bit_cast<uint32_t>(sprite.further2));
        }
    }
    return payload;
}

void FitDrawGroupOffsets(DrawGroupList& list, std::span<const ViewBox> fullSizeBoxes, int rotationCount)
{
    // The full-size render's pixel that the game puts at the object's tile anchor.
    constexpr int64_t kAnchorX = 348;
    constexpr int64_t kAnchorY = 281;
    // With no rotations the modulo below would divide by zero, so nothing is changed.
    if (rotationCount <= 0)
        return;
    for (int direction : {0, 2, 4, 6}) {
        for (int zoom : {1, 2, 3}) {
            // Zoom 1 is quarter size and zoom 2 half, so full-size boxes are scaled down by 4 and
            // by 2.
            const int64_t divisor = zoom == 1 ? 4 : zoom == 2 ? 2 : 1;
            DrawGroupImage* image = list.FindImage(direction, zoom);
            if (!image)
                continue;
            for (DrawGroupSprite& sprite : image->sprites) {
                size_t box;
                // An unflagged sprite takes its rotation's box, direction / 2 wrapped by
                // rotationCount: with two rotations direction 6 gives 3 % 2 = 1. Flagged sprites
                // use box 0 for directions 2 and 6 and box 1 for direction 4.
                if ((sprite.flags & 1) == 0)
                    box = static_cast<size_t>((direction / 2) % rotationCount);
                else if (direction == 2 || direction == 6)
                    box = 0;
                else if (direction == 4)
                    box = 1;
                else
                    continue;  // flagged sprites of direction 0 keep the template's offsets
                if (box >= fullSizeBoxes.size())
                    continue;
                const ViewBox& view = fullSizeBoxes[box];
                // C++ division truncates toward zero, as the game's offsets expect.
                sprite.xOffset = static_cast<int32_t>((view.left - kAnchorX) / divisor);
                // The y offset comes from the bottom edge, top plus height: top 200 and height 120
                // at zoom 1 give (320 − 281) / 4 = 9.
                sprite.yOffset =
                    static_cast<int32_t>((view.top + static_cast<int64_t>(view.height) - kAnchorY) / divisor);
            }
        }
    }
}

}  // namespace exporter
