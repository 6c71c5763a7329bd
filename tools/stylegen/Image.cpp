/*
 * Holds a row-major grid of 24-bit pixels, top row first, and provides clipped rectangle fills,
 * box-filtered rescaling and saving as an uncompressed 24-bit BMP, while Channel and Mix turn
 * floating-point colour arithmetic back into clamped bytes.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <fstream>

Image::Image(int width, int height, Rgb fill)
    : m_width(width)
    , m_height(height)
    , m_pixels(static_cast<size_t>(width) * height, fill)
{
}

void Image::FillRect(int x0, int y0, int x1, int y1, Rgb colour)
{
    // Both ranges are clipped to the image, so a rectangle partly or wholly outside draws only its
    // visible part or nothing.
    for (int y = std::max(0, y0); y < std::min(m_height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(m_width, x1); ++x)
            At(x, y) = colour;
}

Image Image::Scaled(int width, int height) const
{
    Image out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each output pixel averages the source block it covers, and the max keeps at least
            // one source pixel when enlarging. Example: 192 to 128 wide, x = 1 reads source
            // columns 1 and 2 (sx0 = 1, sx1 = 3).
            int sx0 = x * m_width / width, sx1 = std::max(sx0 + 1, (x + 1) * m_width / width);
            int sy0 = y * m_height / height, sy1 = std::max(sy0 + 1, (y + 1) * m_height / height);
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx, ++n) {
                    Rgb p = At(sx, sy);
                    r += p.r, g += p.g, b += p.b;
                }
            out.At(x, y) = {Channel(r / n), Channel(g / n), Channel(b / n)};
        }
    return out;
}

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

bool Image::WriteBmp(const std::string& path) const
{
    // Rows are padded to a multiple of four bytes: 110 pixels give 330 bytes, rounded up to 332.
    const uint32_t stride = (static_cast<uint32_t>(m_width) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(m_height);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 14 + 40 + imageSize);  // file size
    Put32(out, 0);                    // reserved
    Put32(out, 14 + 40);              // pixel offset
    Put32(out, 40);                   // header size
    Put32(out, static_cast<uint32_t>(m_width));
    Put32(out, static_cast<uint32_t>(m_height));  // positive: bottom-up rows
    Put16(out, 1);                                // planes
    Put16(out, 24);                               // bits per pixel
    Put32(out, 0);                                // no compression
    Put32(out, imageSize);
    Put32(out, 2835);  // 72 dpi, both ways
    Put32(out, 2835);
    Put32(out, 0);  // colours used
    Put32(out, 0);  // colours important
    // Rows are written last row first to match the positive height, and each pixel is stored blue,
    // green, red.
    for (int y = m_height - 1; y >= 0; --y) {
        for (int x = 0; x < m_width; ++x) {
            Rgb p = At(x, y);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        for (uint32_t pad = static_cast<uint32_t>(m_width) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

// Rounds before clamping: 255.6 gives 255 and -3 gives 0.
uint8_t Channel(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

Rgb Mix(Rgb a, Rgb b, double t)
{
    // t is not clamped; values outside 0..1 extrapolate past a or b and Channel clips each
    // channel.
    return {Channel(a.r + (b.r - a.r) * t), Channel(a.g + (b.g - a.g) * t), Channel(a.b + (b.b - a.b) * t)};
}
