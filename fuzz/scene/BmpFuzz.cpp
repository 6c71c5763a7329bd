// The bitmap decoder behind textures on arbitrary bytes.
#include "platform/scene/Texture.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto texture = scene::DecodeBmp(std::span<const uint8_t>(data, size));
    if (texture)
        (void)texture->Sample(0.3f, 0.7f);
    return 0;
}
