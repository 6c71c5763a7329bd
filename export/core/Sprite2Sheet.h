#pragma once

#include "export/core/Sprite2.h"
#include "foundation/Refusable.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A contact sheet of a sprite: every frame drawn through a palette over a neutral wall,
// its depth as grey beside it, four frames to a row (a painting's four directions), each
// under a label. The pixels are made here; the labels' text is left to whoever can draw it.

namespace exporter {

// A sheet stays a picture that a viewer opens at once: 8 million pixels, 32 MB.
constexpr size_t kMaxSprite2SheetPixels = size_t(1) << 23;

struct SheetLabel {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string text;  // UTF-8
};

struct Sprite2Sheet {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xffRRGGBB, rows top first, `width` values each
    SheetLabel title;              // its text is the caller's
    std::vector<SheetLabel> labels;
};

// Colours as 0xffRRGGBB. Refused, with the reason, when the sheet would have more than
// `maxPixels` pixels; nothing is allocated then.
foundation::Refusable<Sprite2Sheet> ComposeSprite2Sheet(const DecodedSprite2& sprite,
                                                        const std::array<uint32_t, 256>& palette,
                                                        size_t maxPixels = kMaxSprite2SheetPixels);

}  // namespace exporter
