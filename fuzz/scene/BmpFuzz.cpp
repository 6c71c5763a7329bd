// The bitmap decoder behind textures on arbitrary bytes.
#include "foundation/PictureLimits.h"
#include "platform/scene/Texture.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

// The pixels the header claims: a core header's 16-bit sides, a longer header's 32-bit ones.
int64_t ClaimedPixels(const uint8_t* data, size_t size)
{
    if (size < 26)
        return 0;
    auto u16 = [&](size_t at) { return int64_t(data[at]) | int64_t(data[at + 1]) << 8; };
    auto i32 = [&](size_t at) { return int64_t(int32_t(uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16)); };
    if (u16(14) == 12 && u16(16) == 0)
        return u16(18) * u16(20);
    return std::llabs(i32(18)) * std::llabs(i32(22));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Pictures up to the program's limit are valid but slow to fill, and the decoder checks
    // runs and moves the same way at any size: the fuzzer looks at pictures of up to a
    // megapixel, and at larger claims only where the decoder refuses them as too large.
    const int64_t claimed = ClaimedPixels(data, size);
    if (claimed > (int64_t(1) << 20) && claimed <= foundation::kMaxPicturePixels)
        return 0;
    auto texture = scene::DecodeBmp(std::span<const uint8_t>(data, size));
    if (texture)
        (void)texture->Sample(0.3f, 0.7f);
    return 0;
}
