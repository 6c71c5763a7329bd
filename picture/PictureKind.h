#pragma once

#include <string_view>

// What the loader makes of a chosen file, decided by its name alone (as the file dialog's
// filter offers it): bitmaps are taken as they are, JPEGs go through the codec library,
// the other picture formats through Qt's image readers.

namespace picture {

enum class PictureKind { None, Bitmap, Jpeg, Png, WebP, Tiff };

// By extension, without regard to case.
PictureKind KindOfPicture(std::string_view fileName);

// Formats read by Qt's image readers into the temporary bitmap.
bool ImportedThroughQt(PictureKind kind);

// The format's name as the run log and Qt's readers know it ("PNG", "WebP", "TIFF").
std::string_view KindName(PictureKind kind);

}  // namespace picture
