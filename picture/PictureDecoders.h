#pragma once

#include "picture/PictureFormat.h"

#include <cstdint>
#include <span>

// The decoders behind the format table, one per way of reading.

namespace picture {

// A picture stored turned or mirrored and tagged so (orientation 1 to 8), made upright; the
// file size is left for the caller.
PictureResult<Picture> UprightPicture(QImage stored, int orientation);

bool SniffBmp(std::span<const uint8_t> head);
PictureResult<Picture> DecodeBmpPicture(const PictureFile& file);

bool SniffJpeg(std::span<const uint8_t> head);
// Through the codec library, turned upright as the file's EXIF orientation says.
PictureResult<Picture> DecodeJpegPicture(const PictureFile& file);

bool SniffPng(std::span<const uint8_t> head);
// Through libpng, a row at a time into the working size, transparent parts over white.
PictureResult<Picture> DecodePngPicture(const PictureFile& file);
bool SniffWebP(std::span<const uint8_t> head);
bool SniffTiff(std::span<const uint8_t> head);
// Through libtiff, a band of strips or tiles at a time into the working size, upright,
// transparent parts over white.
PictureResult<Picture> DecodeTiffPicture(const PictureFile& file);
// Through libwebp, which scales to the working size as it decodes; transparent parts over white.
PictureResult<Picture> DecodeWebPPicture(const PictureFile& file);
// PNG, WebP and TIFF whole through Qt's image readers, upright, transparent parts over white
// (animated WebP pictures).
PictureResult<Picture> DecodeThroughQt(const PictureFile& file);

bool SniffHeic(std::span<const uint8_t> head);
bool SniffAvif(std::span<const uint8_t> head);
// HEIC/HEIF and AVIF through libheif, upright, transparent parts over white.
PictureResult<Picture> DecodeThroughHeif(const PictureFile& file);

}  // namespace picture
