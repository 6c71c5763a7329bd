// Arbitrary bytes through the decoders that read a row or a band at a time into the working
// size (BMP, PNG, TIFF, WebP). The input's last byte picks the working size, so pictures are
// made smaller by several factors as well as kept whole.

#include "picture/PictureDecoders.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    picture::PictureFile file;
    file.path = "fuzz";
    file.bytes = std::span<const uint8_t>(data, size);
    const foundation::MemoryBytes whole(file.bytes);
    file.whole = &whole;
    file.pixelsWanted = size > 0 ? int64_t(1) << (data[size - 1] % 16) : 0;
    // Big pictures are valid but slow; the fuzzer looks at the parsers.
    file.rule.largestPixels = 1 << 22;
    file.rule.decodeBytes = 32 << 20;
    for (auto decode : {picture::DecodeBmpPicture, picture::DecodePngPicture, picture::DecodeTiffPicture,
                        picture::DecodeWebPPicture}) {
        const picture::PictureResult<picture::Picture> decoded = decode(file);
        if (decoded && (decoded->image.isNull() || decoded->image.width() > decoded->fileSize.width()))
            __builtin_trap();
    }
    return 0;
}
