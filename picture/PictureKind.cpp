/*
 * Maps a file name to a picture kind by its extension, ignoring case, and gives each kind a name.
 * A name with no extension, or whose last dot lies in a folder name, is None.
 */
#include "picture/PictureKind.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace picture {

PictureKind KindOfPicture(std::string_view fileName)
{
    // Finds the last dot or slash. When a slash comes last, as in "a.b/c", the dot belongs to a
    // folder and the file has no extension.
    const size_t dot = fileName.find_last_of("./");
    if (dot == std::string_view::npos || fileName[dot] != '.')
        return PictureKind::None;
    // This is an upper-cased copy, so "photo.Png" and "PHOTO.PNG" both match "PNG". A trailing dot
    // leaves it empty, which matches no entry.
    std::string extension(fileName.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    struct Entry {
        std::string_view extension;
        PictureKind kind;
    };
    static constexpr Entry kKinds[] = {
        {"BMP", PictureKind::Bitmap}, {"JPG", PictureKind::Jpeg},  {"JPEG", PictureKind::Jpeg},
        {"JPE", PictureKind::Jpeg},   {"PNG", PictureKind::Png},   {"WEBP", PictureKind::WebP},
        {"TIF", PictureKind::Tiff},   {"TIFF", PictureKind::Tiff},
    };
    for (const Entry& entry : kKinds)
        if (entry.extension == extension)
            return entry.kind;
    return PictureKind::None;
}

bool ImportedThroughQt(PictureKind kind)
{
    return kind == PictureKind::Png || kind == PictureKind::WebP || kind == PictureKind::Tiff;
}

std::string_view KindName(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Bitmap: return "Bitmap";
    case PictureKind::Jpeg: return "JPEG";
    case PictureKind::Png: return "PNG";
    case PictureKind::WebP: return "WebP";
    case PictureKind::Tiff: return "TIFF";
    case PictureKind::None: break;
    }
    // None, or any value outside the switch, gets an empty name.
    return {};
}

}  // namespace picture
