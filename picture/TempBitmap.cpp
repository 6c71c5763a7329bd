#include "picture/TempBitmap.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace picture {

namespace {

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

void FlipRowsInPlace(uint8_t* pixels, int32_t width, int32_t height, const std::function<void(int32_t steps)>& rowDone)
{
    const size_t rowBytes = size_t(width) * 4;
    const int32_t stepsPerRow = (width + 9) / 10;
    std::vector<uint8_t> spare(rowBytes);
    for (int32_t r = 0; r < height / 2; ++r) {
        uint8_t* top = pixels + size_t(r) * rowBytes;
        uint8_t* bottom = pixels + size_t(height - 1 - r) * rowBytes;
        std::memcpy(spare.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, spare.data(), rowBytes);
        if (rowDone)
            rowDone(2 * stepsPerRow);
    }
    if (height % 2 != 0 && rowDone)
        rowDone(stepsPerRow);  // the middle row stays where it is
}

bool WriteTempBitmap(const std::string& path, const TempBitmapHeaders& headers, const uint8_t* pixels,
                     uint32_t imageSize)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        return false;
    bool complete = std::fwrite(headers.data(), 1, kBitmapFileHeaderSize, file.get()) == kBitmapFileHeaderSize
        && std::fwrite(headers.data() + kBitmapFileHeaderSize, 1, kBitmapInfoAndColoursSize, file.get())
            == kBitmapInfoAndColoursSize
        && std::fwrite(pixels, 1, imageSize, file.get()) == imageSize;
    return std::fclose(file.release()) == 0 && complete;
}

}  // namespace picture
