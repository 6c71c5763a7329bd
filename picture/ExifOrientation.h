#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The orientation tag of a JPEG file's EXIF block, read with libexif.

namespace picture {

// 1 to 8 as the tag of a JPEG file's bytes says; 1 (upright) when the file has no EXIF
// block, no tag, or a damaged one: a photo with bad metadata still loads, as it was stored.
int ExifOrientationOfJpeg(std::span<const uint8_t> jpeg);

// The same for an EXIF block as it stands in the file's APP1 segment ("Exif\0\0" first).
int ExifOrientationOfBlock(const unsigned char* block, size_t size);

}  // namespace picture
