#pragma once

#include "platform/display/Surface.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

// Turning a bitmap, from the program's resources or from a file, into an element surface.

namespace screen {

// Loads `name` as a resource (by name, without regard to case) or, failing that, as a file
// path relative to the current directory ('\' separators and any case accepted). A
// requested size of 0 by 0 keeps the bitmap's natural size; any other size stretches the
// bitmap to it while loading. On success the surface's size is written back to width and
// height; on failure the result is null and width and height are untouched.
//
// Decoded bitmaps are kept in a small cache keyed by source, requested size and, for
// files, the file's modification time and size, so reloading an unchanged file costs a
// copy rather than a decode.
std::unique_ptr<platform::Surface> CreateSurfaceFromBitmap(const std::string& name, int& width, int& height);

// A bitmap file decoded by the program's own decoder, which refuses a file whose pixels
// are cut short rather than filling the gap with whatever it finds; null when refused.
QImage ReadBitmapFile(const std::string& hostPath);

// The surface's pixel value for an RGB colour (red in the low byte, as 0x00BBGGRR). The
// colour -1 only reads the first pixel. -1 when the surface has no pixels.
int64_t ColorMatch(platform::Surface* surface, int64_t colour);

// Black becomes the surface's source colour key.
void SetColorKeyBlack(platform::Surface* surface);

// 0x00BBGGRR, as `ColorMatch` takes it.
constexpr int64_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// How often the cache answered, for tests and measurements.
struct BitmapCacheStats {
    int hits = 0;
    int decodes = 0;
};
BitmapCacheStats BitmapCacheCounts();
void ClearBitmapCache();

}  // namespace screen
