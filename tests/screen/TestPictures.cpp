/*
 * Writes small BMP pictures through QImage and builds one-colour surfaces for the screen tests.
 */
#include "TestPictures.h"

#include <QDir>
#include <QImage>

#include <cstdlib>
#include <filesystem>

void WriteBitmap(const std::string& path, int w, int h, const std::function<QColor(int, int)>& colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, colour(x, y));
    // A bare file name has an empty parent path, so "." is created instead.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path().empty()
                                            ? std::filesystem::path(".")
                                            : std::filesystem::path(path).parent_path());
    // The format is forced to BMP, whatever extension the path has.
    image.save(QString::fromStdString(path), "BMP");
}

void WriteBitmap(const std::string& path, int w, int h, QColor colour)
{
    WriteBitmap(path, w, h, [colour](int, int) { return colour; });
}

platform::Surface SolidSurface(int w, int h, uint16_t colour)
{
    platform::Surface surface(w, h);
    surface.Fill(colour);
    return surface;
}
