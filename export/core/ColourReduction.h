#pragma once

#include "export/core/Images.h"
#include "export/core/PixelFormat.h"

#include <cstdint>
#include <span>
#include <vector>

// Reduces the 16-bit colour strip of all views to one palette of at most 256 colours and
// one 8-bit index per pixel: a median cut over the distinct colours weighted by their
// counts, then nearest-colour mapping without dithering. The last palette entry is kept
// free: no pixel is mapped to it.

namespace exporter {

struct ColourEntry {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint32_t count = 0;  // pixels of this colour in the strip

    bool operator==(const ColourEntry&) const = default;
};

// One colour table entry of a device-independent bitmap.
struct PaletteEntry {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t unused = 0;

    bool operator==(const PaletteEntry&) const = default;
};

// The distinct raw 16-bit values of the strip in order of first occurrence (memory order,
// row by row), with their counts. D is the list's size. Empty for an invalid view.
std::vector<ColourEntry> ListColours(const Image16View& strip, const PixelFormat& format);

// C: D + 1 below 255 distinct colours, else 256.
int PaletteSize(size_t distinctCount);

// Fills `palette` (its size is C) and writes one index per strip pixel into `indices`, whose
// rows are `indexStride` bytes apart in the strip's row order. Entries that no leaf of the
// cut fills are black. Returns C − 1, the reserved index, or −1 when the buffers do not fit
// the strip.
int ReduceColours(const std::vector<ColourEntry>& colours, std::span<PaletteEntry> palette, std::span<uint8_t> indices,
                  size_t indexStride, const Image16View& strip, const PixelFormat& format);

}  // namespace exporter
