#pragma once

#include "picture/PictureFormat.h"

#include <cstdint>
#include <span>

// The decoders behind the format table, one per way of reading.

namespace picture {

bool SniffBmp(std::span<const uint8_t> head);
PictureResult<Picture> DecodeBmpPicture(const PictureFile& file);

bool SniffJpeg(std::span<const uint8_t> head);
// Through the codec library, turned upright as the file's EXIF orientation says.
PictureResult<Picture> DecodeJpegPicture(const PictureFile& file);

bool SniffPng(std::span<const uint8_t> head);
bool SniffWebP(std::span<const uint8_t> head);
bool SniffTiff(std::span<const uint8_t> head);
// PNG, WebP and TIFF through Qt's image readers, upright, transparent parts over white.
PictureResult<Picture> DecodeThroughQt(const PictureFile& file);

bool SniffHeic(std::span<const uint8_t> head);
bool SniffAvif(std::span<const uint8_t> head);
// HEIC/HEIF and AVIF through libheif, upright, transparent parts over white.
PictureResult<Picture> DecodeThroughHeif(const PictureFile& file);

}  // namespace picture
