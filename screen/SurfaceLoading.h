#pragma once

#include "platform/display/Surface.h"

#include <QImage>

#include <cstdint>
#include <list>
#include <memory>
#include <string>

// Turning a bitmap, from the program's resources or from a file, into an element surface.

namespace scene {
class Texture;
}

namespace screen {

// How often the cache answered, for tests and measurements.
struct BitmapCacheStats {
    int hits = 0;
    int decodes = 0;
};

// Decoded bitmaps, kept so that reloading an unchanged one costs a copy rather than a
// decode. Owned by the screen; one per main window.
class BitmapCache {
public:
    // Loads `name` as a resource (by name, without regard to case) or, failing that, as a
    // file path ('\' separators and any case accepted; a relative path is taken from the
    // current directory). A requested size of 0 by 0 keeps the bitmap's natural size; any
    // other size stretches the bitmap to it while loading. On success the surface's size is
    // written back to width and height; on failure the result is null and width and height
    // are untouched.
    //
    // Entries are keyed by source, requested size and, for files, the file's modification
    // time and size.
    std::unique_ptr<platform::Surface> CreateSurfaceFromBitmap(const std::string& name, int& width, int& height);

    // The user's picture, decoded once: from now on, loads of `path` take it from memory
    // instead of reading the file. One picture is kept; the next one replaces it.
    void KeepPicture(const std::string& path, QImage picture);

    BitmapCacheStats Counts() const { return m_stats; }
    void Clear();

private:
    struct Entry {
        std::string source;  // "res:" + lower-case name, or "file:" + host path
        int requestWidth = 0, requestHeight = 0;
        int64_t modified = 0;  // files only: modification time and size
        int64_t size = 0;
        platform::Surface surface;
    };
    const platform::Surface* Find(const std::string& source, int w, int h, int64_t modified, int64_t size);
    void Remember(std::string source, int w, int h, int64_t modified, int64_t size, const platform::Surface& surface);
    std::unique_ptr<platform::Surface> FromFile(const std::string& name, int w, int h, int& width, int& height);

    std::list<Entry> m_entries;  // most recently used first
    std::string m_keptSource;    // "file:" + host path of the kept picture
    QImage m_kept;
    BitmapCacheStats m_stats;
};

// A picture as an element surface: at its own size, or stretched to w by h (a side asked
// as 0 keeps the picture's own). Empty when the picture is null or the surface too large.
platform::Surface SurfaceFromPicture(const QImage& image, int w, int h);

// A decoded texture as an opaque 32-bit image (Format_RGB32); null when it cannot be had.
QImage ImageFromTexture(const scene::Texture& texture);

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

}  // namespace screen
