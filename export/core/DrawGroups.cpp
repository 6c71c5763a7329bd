#include "export/core/DrawGroups.h"

#include "export/core/ByteIO.h"

namespace exporter {

DrawGroupImage* DrawGroupList::FindImage(int direction, int zoom)
{
    return const_cast<DrawGroupImage*>(static_cast<const DrawGroupList*>(this)->FindImage(direction, zoom));
}

const DrawGroupImage* DrawGroupList::FindImage(int direction, int zoom) const
{
    if (direction < 0 || direction > 31)
        return nullptr;
    for (const DrawGroupImage& image : images)
        if ((image.directionMask >> direction & 1) != 0 && image.zoom == static_cast<uint32_t>(zoom))
            return &image;
    return nullptr;
}

namespace {

constexpr int16_t kFirstVersionWithWideCounts = 20003;
constexpr int16_t kFirstVersionWithDepth = 20001;
constexpr int16_t kDrawnSpriteKind = -3;  // older versions list other kinds, which are dropped

bool ReadWideImages(bytes::Reader& reader, int16_t version, std::vector<DrawGroupImage>& images)
{
    uint32_t imageCount;
    if (!reader.U32le(imageCount))
        return false;
    // Each iteration reads at least 12 bytes, so a count that lies ends at the payload's end.
    for (uint32_t i = 0; i < imageCount; ++i) {
        DrawGroupImage image;
        uint32_t spriteCount;
        if (!reader.U32le(image.directionMask) || !reader.U32le(image.zoom) || !reader.U32le(spriteCount))
            return false;
        for (uint32_t s = 0; s < spriteCount; ++s) {
            DrawGroupSprite sprite;
            if (!reader.S32le(sprite.reference1) || !reader.S32le(sprite.reference2) || !reader.S32le(sprite.xOffset)
                || !reader.S32le(sprite.yOffset) || !reader.F32le(sprite.depth) || !reader.U32le(sprite.flags))
                return false;
            if (version > kFirstVersionWithWideCounts
                && (!reader.F32le(sprite.further1) || !reader.F32le(sprite.further2)))
                return false;
            image.sprites.push_back(sprite);
        }
        images.push_back(std::move(image));
    }
    return true;
}

bool ReadNarrowImages(bytes::Reader& reader, int16_t version, std::vector<DrawGroupImage>& images)
{
    uint16_t imageCount;
    if (!reader.U16le(imageCount))
        return false;
    for (uint16_t i = 0; i < imageCount; ++i) {
        DrawGroupImage image;
        uint16_t spriteCount;
        uint8_t mask, zoom;
        if (!reader.U16le(spriteCount) || !reader.U8(mask) || !reader.U8(zoom))
            return false;
        image.directionMask = mask;
        image.zoom = zoom;
        for (uint16_t s = 0; s < spriteCount; ++s) {
            int16_t kind, reference1, reference2, flags, x, y;
            if (!reader.S16le(kind) || !reader.S16le(reference1) || !reader.S16le(reference2) || !reader.S16le(flags)
                || !reader.S16le(x) || !reader.S16le(y))
                return false;
            float depth = 0;
            if (version >= kFirstVersionWithDepth && !reader.F32le(depth))
                return false;
            if (kind != kDrawnSpriteKind)
                continue;
            DrawGroupSprite sprite;
            sprite.reference1 = reference1;
            sprite.reference2 = reference2;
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
    bytes::Reader reader(payload);
    int16_t version;
    if (!reader.S16le(version))
        return std::nullopt;
    std::vector<DrawGroupImage> images;
    bool ok = version >= kFirstVersionWithWideCounts ? ReadWideImages(reader, version, images)
                                                     : ReadNarrowImages(reader, version, images);
    if (!ok)
        return std::nullopt;
    return images;
}

size_t DrawGroupPayloadSize(const DrawGroupList& list)
{
    size_t size = 2 + 4;
    for (const DrawGroupImage& image : list.images)
        size += 12 + 32 * image.sprites.size();
    return size;
}

std::vector<uint8_t> WriteDrawGroupPayload(const DrawGroupList& list)
{
    std::vector<uint8_t> payload;
    payload.reserve(DrawGroupPayloadSize(list));
    bytes::Writer writer(payload);
    writer.S16le(kDrawGroupVersion);
    writer.U32le(static_cast<uint32_t>(list.images.size()));
    for (const DrawGroupImage& image : list.images) {
        writer.U32le(image.directionMask);
        writer.U32le(image.zoom);
        writer.U32le(static_cast<uint32_t>(image.sprites.size()));
        for (const DrawGroupSprite& sprite : image.sprites) {
            writer.S32le(sprite.reference1);
            writer.S32le(sprite.reference2);
            writer.S32le(sprite.xOffset);
            writer.S32le(sprite.yOffset);
            writer.F32le(sprite.depth);
            writer.U32le(sprite.flags);
            writer.F32le(sprite.further1);
            writer.F32le(sprite.further2);
        }
    }
    return payload;
}

void FitDrawGroupOffsets(DrawGroupList& list, std::span<const ViewBox> fullSizeBoxes, int rotationCount)
{
    // The full-size render's pixel that the game puts at the object's tile anchor.
    constexpr int64_t kAnchorX = 348;
    constexpr int64_t kAnchorY = 281;
    if (rotationCount <= 0)
        return;
    for (int direction : {0, 2, 4, 6}) {
        for (int zoom : {1, 2, 3}) {
            const int64_t divisor = zoom == 1 ? 4 : zoom == 2 ? 2 : 1;
            DrawGroupImage* image = list.FindImage(direction, zoom);
            if (!image)
                continue;
            for (DrawGroupSprite& sprite : image->sprites) {
                size_t box;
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
                sprite.yOffset = static_cast<int32_t>((view.top + static_cast<int64_t>(view.height) - kAnchorY) / divisor);
            }
        }
    }
}

}  // namespace exporter
