#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 24-bit picture, rows top first, written as an uncompressed bottom-up Windows bitmap.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

class Image {
public:
    Image(int width, int height, Rgb fill = {});
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgb& At(int x, int y) { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    Rgb At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    void FillRect(int x0, int y0, int x1, int y1, Rgb colour);  // x1, y1 exclusive, clipped
    Image Scaled(int width, int height) const;                  // box-filtered
    bool WriteBmp(const std::string& path) const;

private:
    int m_width, m_height;
    std::vector<Rgb> m_pixels;
};

// Clamped channel from a float 0..255.
uint8_t Channel(double v);
Rgb Mix(Rgb a, Rgb b, double t);
