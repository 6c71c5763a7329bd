#pragma once

#include "export/core/ColourReduction.h"

#include <vector>

// The colour listing and reduction done the plain, slow way, step by step as the export's
// procedure describes them: a rescan of the strip per distinct colour, a median cut whose
// boxes own their colour arrays and sort by exchange, and a full palette search per pixel.
// The fast versions must give exactly the same lists, palettes and indices.

namespace reference {

std::vector<exporter::ColourEntry> ListColours(const exporter::Image16View& strip, const exporter::PixelFormat& format);

// Returns C − 1; `ties` (when given) counts pixels whose nearest entry was a tie.
int ReduceColours(const std::vector<exporter::ColourEntry>& colours, std::vector<exporter::PaletteEntry>& palette,
                  std::vector<uint8_t>& indices, size_t indexStride, const exporter::Image16View& strip,
                  const exporter::PixelFormat& format, long* ties = nullptr);

}  // namespace reference
