#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// The temporary bitmap file a decoded JPEG is written to: a 14-byte file header, a
// 40-byte information header, 256 colour-table entries nobody reads (zeros), then
// rows of 32-bit pixels, bottom row first.

namespace picture {

constexpr uint32_t kTempBitmapPixelOffset = 1078;
constexpr size_t kBitmapFileHeaderSize = 14;
constexpr size_t kBitmapInfoAndColoursSize = 1064;
static_assert(kBitmapFileHeaderSize + kBitmapInfoAndColoursSize == kTempBitmapPixelOffset);

using TempBitmapHeaders = std::array<uint8_t, kTempBitmapPixelOffset>;

// Little-endian headers for a width × height 32-bit picture of imageSize pixel bytes.
TempBitmapHeaders MakeTempBitmapHeaders(int32_t width, int32_t height, uint32_t imageSize);

// Writes the headers, then the rows of `pixels` (width × height 32-bit pixels, top row
// first, no gaps) bottom row first: three blocks, each only when the one before was
// written completely. As rows are written, `rowDone` (if set) hears how many progress
// steps they are worth: one for every column whose index is a multiple of 10, per row.
// False when the file cannot be created or a block falls short.
bool WriteTempBitmap(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height,
                     const std::function<void(int32_t steps)>& rowDone);

}  // namespace picture
