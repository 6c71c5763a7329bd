// SPR2 bytes through the preview's road: the whole sprite decoded within its bounds, then
// its contact sheet, which stays within its own limit or is refused before it is drawn.
#include "export/core/Sprite2Sheet.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Small bounds keep each input quick; the code that keeps them is the same for the
    // real ones.
    const exporter::Sprite2Limits limits{64, 1 << 14, 1 << 16};
    constexpr size_t kSheetPixels = size_t(1) << 17;
    auto sprite = exporter::DecodeSprite2(std::span<const uint8_t>(data, size), limits);
    if (!sprite)
        return 0;
    std::array<uint32_t, 256> palette{};
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = 0xff000000u | static_cast<uint32_t>(i * 0x010203u);
    auto sheet = exporter::ComposeSprite2Sheet(*sprite, palette, kSheetPixels);
    if (!sheet)
        return 0;
    if (sheet->pixels.size() != size_t(sheet->width) * sheet->height || sheet->pixels.size() > kSheetPixels ||
        sheet->labels.size() != sprite->FrameCount())
        std::abort();
    return 0;
}
