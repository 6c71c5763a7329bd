#pragma once

#include "picture/LoadPicture.h"

#include <QImage>
#include <QString>

#include <optional>
#include <string>
#include <variant>

// PNG, WebP and TIFF pictures, read by Qt's image readers and turned into the same
// temporary bitmap file that a decoded JPEG becomes.

namespace picture {

struct ImportedImage {
    QImage image;         // opaque 32-bit (Format_RGB32), upright
    int orientation = 1;  // the orientation value the file asked for and that was applied
};

// Reads a PNG, WebP or TIFF file (by content; anything else is refused) of at most
// foundation::kMaxPicturePixels pixels, upright as the file's orientation says, with
// transparent parts laid over white; or why not (a file that cannot be read completely is
// damaged).
std::variant<ImportedImage, PictureProblem> ReadImportedImage(const QString& path);

// Writes `image` (Format_RGB32) as the temporary bitmap in `programFolder` and gives its
// path; nothing when the file cannot be written. The image's rows are turned over in place.
std::optional<std::string> WriteImportedBitmap(QImage& image, const std::string& programFolder);

}  // namespace picture
