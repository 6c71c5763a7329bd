/*
 * Stores a texture as packed 0x00RRGGBB texels and samples it with bilinear filtering and
 * repeating coordinates. FromRgb565 builds one from a 16-bit image by widening each channel to 8
 * bits.
 */
#include "platform/scene/Texture.h"

#include <algorithm>
#include <cmath>

namespace scene {

// Sizes below 1 become 1, so Sample's modulo never divides by zero and every texture has at least
// one texel.
Texture::Texture(int width, int height)
    : m_width(std::max(width, 1))
    , m_height(std::max(height, 1))
    , m_texels(static_cast<size_t>(m_width) * m_height, 0)
{
}

void Texture::SetTexel(int x, int y, uint8_t r, uint8_t g, uint8_t b)
{
    m_texels[static_cast<size_t>(y) * m_width + x] = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

Colour Texture::Sample(float u, float v) const
{
    // Texel centres sit at (i + 0.5) / width; coordinates repeat.
    float fx = u * m_width - 0.5f;
    float fy = v * m_height - 0.5f;
    // Subtracting 0.5 puts whole values of fx on texel centres. For example, u = 0 on width 4
    // gives fx = -0.5, so x0 = -1 wraps to 3 and x1 = 0, each weighted 0.5.
    float x0f = std::floor(fx);
    float y0f = std::floor(fy);
    float ax = fx - x0f;
    float ay = fy - y0f;
    auto wrap = [](long i, int n) {
        // The remainder keeps the sign of i, so negative results are shifted up into 0..n-1.
        long r = i % n;
        return static_cast<int>(r < 0 ? r + n : r);
    };
    long xi = static_cast<long>(x0f);
    long yi = static_cast<long>(y0f);
    int x0 = wrap(xi, m_width), x1 = wrap(xi + 1, m_width);
    int y0 = wrap(yi, m_height), y1 = wrap(yi + 1, m_height);
    uint32_t t00 = Texel(x0, y0), t10 = Texel(x1, y0), t01 = Texel(x0, y1), t11 = Texel(x1, y1);
    float w00 = (1 - ax) * (1 - ay), w10 = ax * (1 - ay), w01 = (1 - ax) * ay, w11 = ax * ay;
    auto channel = [&](int shift) {
        return (w00 * ((t00 >> shift) & 0xFF) + w10 * ((t10 >> shift) & 0xFF) + w01 * ((t01 >> shift) & 0xFF)
                + w11 * ((t11 >> shift) & 0xFF))
            * (1.0f / 255.0f);
    };
    return {channel(16), channel(8), channel(0)};
}

Texture Texture::FromRgb565(const uint16_t* pixels, int width, int height, int pitch)
{
    Texture texture(width, height);
    // The loops respect both sizes, so a width or height below 1 reads no pixels and leaves the
    // single texel black.
    for (int y = 0; y < texture.m_height && y < height; ++y)
        for (int x = 0; x < texture.m_width && x < width; ++x) {
            uint16_t p = pixels[static_cast<size_t>(y) * pitch + x];
            int r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
            // Each channel is widened by repeating its top bits, so 0 stays 0 and the maxima 31
            // and 63 both become 255.
            texture.SetTexel(x, y, static_cast<uint8_t>(r << 3 | r >> 2), static_cast<uint8_t>(g << 2 | g >> 4),
                             static_cast<uint8_t>(b << 3 | b >> 2));
        }
    return texture;
}

}  // namespace scene
