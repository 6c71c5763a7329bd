/*
 * Builds the headers of an uncompressed 32-bit BMP file and writes a top-row-first pixel buffer to
 * such a file, bottom row first. It copies about a megabyte of rows at a time and reports progress
 * after each chunk through an optional callback.
 */
#include "picture/TempBitmap.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace picture {

namespace {

// Fields are little-endian: low byte first.
void Put16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

void Put32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

}  // namespace

TempBitmapHeaders MakeTempBitmapHeaders(int32_t width, int32_t height, uint32_t imageSize)
{
    TempBitmapHeaders bytes{};
    uint8_t* b = bytes.data();
    b[0] = 'B';
    b[1] = 'M';
    // The file size is the pixel offset plus the pixel bytes.
    Put32(b + 2, kTempBitmapPixelOffset + imageSize);  // file size
    Put32(b + 10, kTempBitmapPixelOffset);
    Put32(b + 14, 40);  // information header size
    Put32(b + 18, uint32_t(width));
    Put32(b + 22, uint32_t(height));  // positive: bottom row first
    Put16(b + 26, 1);                 // planes
    Put16(b + 28, 32);                // bits per pixel
    Put32(b + 30, 0);                 // no compression
    Put32(b + 34, imageSize);
    Put32(b + 46, 256);  // colours used
    Put32(b + 50, 256);  // important colours
    return bytes;
}

bool WriteTempBitmap(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height,
                     const std::function<void(int32_t steps)>& rowDone)
{
    // The pixel bytes plus the headers must fit in 32 bits.
    if (width <= 0 || height <= 0 || int64_t(width) * height * 4 > int64_t(INT32_MAX) - kTempBitmapPixelOffset)
        return false;
    const size_t rowBytes = size_t(width) * 4;
    const uint32_t imageSize = uint32_t(rowBytes * size_t(height));
    const TempBitmapHeaders headers = MakeTempBitmapHeaders(width, height, imageSize);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        return false;
    // The two header parts are written one after the other from the same buffer. A short write of
    // either stops the rows.
    bool complete = std::fwrite(headers.data(), 1, kBitmapFileHeaderSize, file.get()) == kBitmapFileHeaderSize
        && std::fwrite(headers.data() + kBitmapFileHeaderSize, 1, kBitmapInfoAndColoursSize, file.get())
            == kBitmapInfoAndColoursSize;
    // The rows go out bottom first in chunks of about a megabyte, so the picture is never
    // copied whole.
    const int32_t stepsPerRow = (width + 9) / 10;
    // Width 1000 gives 4000-byte rows and 262 rows a chunk. A row over a megabyte still goes one
    // row at a time.
    const size_t rowsPerChunk = std::max<size_t>(1, (1u << 20) / rowBytes);
    std::vector<uint8_t> chunk(rowsPerChunk * rowBytes);
    for (int32_t row = height - 1; complete && row >= 0;) {
        size_t filled = 0;
        int32_t rows = 0;
        for (; rows < int32_t(rowsPerChunk) && row >= 0; ++rows, --row, filled += rowBytes)
            std::memcpy(chunk.data() + filled, pixels + size_t(row) * rowBytes, rowBytes);
        complete = std::fwrite(chunk.data(), 1, filled, file.get()) == filled;
        if (rowDone)
            rowDone(rows * stepsPerRow);
    }
    // fclose flushes buffered bytes, so its failure also means an incomplete file.
    return std::fclose(file.release()) == 0 && complete;
}

}  // namespace picture
