// SPR2 bytes taken both as one frame and as a whole payload with its offset table: decoding
// never leaves the bytes, and a decoded frame has exactly width × height pixels.
#include "export/core/Sprite2.h"

#include <cstdlib>

namespace {

void Check(std::span<const uint8_t> frame)
{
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
        for (uint32_t k = 0; k < header->frameCount && k < 64; ++k)
            if (auto frame = exporter::Sprite2FrameBytes(bytes, *header, k))
                Check(*frame);
    return 0;
}
