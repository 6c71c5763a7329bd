// Arbitrary bytes as a HEIC or AVIF file, through libheif to the picture the loader makes.

#include "picture/PictureDecoders.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const picture::PictureFile file{"fuzz.heic", std::span<const uint8_t>(data, size), {}, 0, {}, {}, {}};
    const picture::PictureResult<picture::Picture> decoded = picture::DecodeThroughHeif(file);
    if (decoded && decoded->image.isNull())
        __builtin_trap();
    return 0;
}
