// Arbitrary bytes as a JPEG's EXIF block, read for its orientation tag: whatever the block
// holds, the answer is one of the eight orientation values.

#include "picture/ExifOrientation.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int orientation = picture::ExifOrientationOfBlock(data, size);
    if (orientation < 1 || orientation > 8)
        std::abort();
    return 0;
}
