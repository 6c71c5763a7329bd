// SPR2 bytes taken both as one frame and as a whole payload with its offset table: decoding
// never leaves the bytes, and a decoded frame has exactly width × height pixels.
#include "export/core/Sprite2.h"

#include <cstdlib>

namespace {

void Check(std::span<const uint8_t> frame)
{
    // Large pictures only slow the search down; the size limit has its own test.
    if (frame.size() >= 4 && size_t(frame[0] | frame[1] << 8) * size_t(frame[2] | frame[3] << 8) > 65536)
        return;
    auto decoded = exporter::DecodeSprite2Frame(frame);
    if (!decoded)
        return;
    size_t pixels = static_cast<size_t>(decoded->width) * decoded->height;
    if (decoded->colour.size() != pixels || decoded->depth.size() != pixels)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    Check(bytes);
    if (auto header = exporter::ReadSprite2Header(bytes))
        for (uint32_t k = 0; k < header->frameCount && k < 16; ++k)
            if (auto frame = exporter::Sprite2FrameBytes(bytes, *header, k))
                Check(*frame);
    // The whole sprite as a reader of foreign files takes it: within its bounds, one
    // decoded frame per distinct offset. Small bounds keep each input quick; the code that
    // keeps them is the same for the real ones.
    const exporter::Sprite2Limits limits{64, 1 << 14, 1 << 16};
    if (auto sprite = exporter::DecodeSprite2(bytes, limits)) {
        if (sprite->FrameCount() > limits.frames || sprite->FrameCount() != sprite->header.frameCount)
            std::abort();
        size_t pixels = 0;
        for (const auto& frame : sprite->distinct)
            if (frame) {
                if (frame->colour.size() > limits.framePixels)
                    std::abort();
                pixels += frame->colour.size();
            }
        if (pixels > limits.pixels)
            std::abort();
    }
    return 0;
}
