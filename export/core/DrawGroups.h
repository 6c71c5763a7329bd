#pragma once

#include "export/core/ViewCapture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Draw groups (DGRP): which sprite frames the game draws for each view direction and zoom,
// and at which pixel offset. The export keeps the template's groups and only moves their
// sprites to where the painting appeared in the captured views.

namespace exporter {

struct DrawGroupSprite {
    int32_t reference1 = 0;  // carried through unchanged
    int32_t reference2 = 0;
    int32_t xOffset = 0;  // pixels
    int32_t yOffset = 0;
    float depth = 0;
    float further1 = 0;
    float further2 = 0;
    uint32_t flags = 0;  // bit 0 picks the view box in the offset rule
};

struct DrawGroupImage {
    uint32_t directionMask = 0;  // bit d: used for view direction d
    uint32_t zoom = 0;           // 1 quarter, 2 half, 3 full size
    std::vector<DrawGroupSprite> sprites;

    // Nothing for an index outside the list.
    DrawGroupSprite* Sprite(size_t index) { return index < sprites.size() ? &sprites[index] : nullptr; }
    const DrawGroupSprite* Sprite(size_t index) const { return index < sprites.size() ? &sprites[index] : nullptr; }
};

struct DrawGroupList {
    std::string name;  // the resource's name
    std::vector<DrawGroupImage> images;

    // The first image whose mask has bit `direction` set and whose zoom is `zoom`, or none.
    DrawGroupImage* FindImage(int direction, int zoom);
    const DrawGroupImage* FindImage(int direction, int zoom) const;
};

constexpr int16_t kDrawGroupVersion = 20004;

// The images of a payload of version 20004, 20003 or below (later versions read as 20004);
// the name comes from the resource, not the payload. Nothing when the payload ends early.
std::optional<std::vector<DrawGroupImage>> ReadDrawGroupPayload(std::span<const uint8_t> payload);

// The measuring pass: bytes that WriteDrawGroupPayload produces.
size_t DrawGroupPayloadSize(const DrawGroupList& list);

// Always written as version 20004.
std::vector<uint8_t> WriteDrawGroupPayload(const DrawGroupList& list);

// The sprites' pixel offsets from the four full-size view boxes (one per rotation): for
// directions 0, 2, 4, 6 and zooms 1, 2, 3 the first matching image's sprites are placed
// relative to the anchor pixel (348, 281), the box's left and bottom edges divided by 4, 2
// or 1 toward zero. Sprites whose box does not exist keep their offsets.
void FitDrawGroupOffsets(DrawGroupList& list, std::span<const ViewBox> fullSizeBoxes, int rotationCount);

}  // namespace exporter
