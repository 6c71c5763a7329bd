#include "platform/scene/Texture.h"

#include "platform/scene/ByteReader.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace scene {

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
    float x0f = std::floor(fx);
    float y0f = std::floor(fy);
    float ax = fx - x0f;
    float ay = fy - y0f;
    auto wrap = [](long i, int n) { long r = i % n; return static_cast<int>(r < 0 ? r + n : r); };
    long xi = static_cast<long>(x0f);
    long yi = static_cast<long>(y0f);
    int x0 = wrap(xi, m_width), x1 = wrap(xi + 1, m_width);
    int y0 = wrap(yi, m_height), y1 = wrap(yi + 1, m_height);
    uint32_t t00 = Texel(x0, y0), t10 = Texel(x1, y0), t01 = Texel(x0, y1), t11 = Texel(x1, y1);
    float w00 = (1 - ax) * (1 - ay), w10 = ax * (1 - ay), w01 = (1 - ax) * ay, w11 = ax * ay;
    auto channel = [&](int shift) {
        return (w00 * ((t00 >> shift) & 0xFF) + w10 * ((t10 >> shift) & 0xFF) +
                w01 * ((t01 >> shift) & 0xFF) + w11 * ((t11 >> shift) & 0xFF)) * (1.0f / 255.0f);
    };
    return {channel(16), channel(8), channel(0)};
}

Texture Texture::FromRgb565(const uint16_t* pixels, int width, int height, int pitch)
{
    Texture texture(width, height);
    for (int y = 0; y < texture.m_height && y < height; ++y)
        for (int x = 0; x < texture.m_width && x < width; ++x) {
            uint16_t p = pixels[static_cast<size_t>(y) * pitch + x];
            int r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
            texture.SetTexel(x, y, static_cast<uint8_t>(r << 3 | r >> 2), static_cast<uint8_t>(g << 2 | g >> 4),
                             static_cast<uint8_t>(b << 3 | b >> 2));
        }
    return texture;
}

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr int kMaxSide = 16384;

// One channel described by a bit mask, scaled to 0..255.
struct MaskChannel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    explicit MaskChannel(uint32_t m) : mask(m)
    {
        if (m == 0)
            return;
        shift = std::countr_zero(m);
        max = m >> shift;
    }
    uint8_t Get(uint32_t pixel) const
    {
        if (max == 0)
            return 0;
        return static_cast<uint8_t>(((pixel & mask) >> shift) * 255u / max);
    }
};

}  // namespace

std::optional<Texture> DecodeBmp(std::span<const uint8_t> bytes)
{
    ByteReader file(bytes);
    if (file.U8() != 'B' || file.U8() != 'M')
        return std::nullopt;
    file.U32le();                      // file size: often wrong in real files, not trusted
    file.U32le();                      // reserved
    uint32_t pixelOffset = file.U32le();
    size_t infoStart = file.Position();
    uint32_t infoSize = file.U32le();
    if (file.Failed())
        return std::nullopt;

    int32_t width = 0, height = 0;
    uint16_t bitCount = 0;
    uint32_t compression = kBiRgb, coloursUsed = 0;
    uint32_t masks[3] = {0, 0, 0};
    size_t paletteEntrySize = 4;
    if (infoSize == 12) {              // the old core header: 16-bit sizes, 3-byte palette
        width = file.U16le();
        height = file.U16le();
        file.U16le();
        bitCount = file.U16le();
        paletteEntrySize = 3;
    } else if (infoSize >= 40 && infoSize <= 1024) {
        width = file.I32le();
        height = file.I32le();
        file.U16le();                  // planes
        bitCount = file.U16le();
        compression = file.U32le();
        file.U32le();                  // image size
        file.U32le();
        file.U32le();                  // pixels per metre
        coloursUsed = file.U32le();
        file.U32le();                  // colours important
        if (compression == kBiBitfields) {
            // The masks follow a 40-byte header and are part of the longer headers.
            masks[0] = file.U32le();
            masks[1] = file.U32le();
            masks[2] = file.U32le();
        }
    } else {
        return std::nullopt;
    }
    if (file.Failed())
        return std::nullopt;

    bool topDown = height < 0;
    int64_t rows = height < 0 ? -int64_t(height) : height;
    if (width <= 0 || width > kMaxSide || rows <= 0 || rows > kMaxSide)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return std::nullopt;
    if (compression == kBiBitfields) {
        if (bitCount != 16 && bitCount != 32)
            return std::nullopt;
    } else if (compression != kBiRgb) {
        return std::nullopt;
    } else if (bitCount == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (bitCount == 32) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    }

    // Palette: right after the header (and the masks of a 40-byte header).
    std::vector<uint32_t> palette;
    if (bitCount <= 8) {
        uint32_t entries = coloursUsed == 0 ? (1u << bitCount) : coloursUsed;
        if (entries > (1u << bitCount))
            return std::nullopt;
        if (!file.Seek(infoStart + infoSize))
            return std::nullopt;
        auto table = file.Sub(size_t(entries) * paletteEntrySize);
        if (file.Failed())
            return std::nullopt;
        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* e = table.data() + i * paletteEntrySize;
            palette.push_back(uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0]);
        }
        palette.resize(size_t(1) << bitCount, 0);   // indices past the table read black
    }

    size_t stride = ((size_t(width) * bitCount + 31) / 32) * 4;
    if (!file.Seek(pixelOffset))
        return std::nullopt;
    auto pixels = file.Sub(stride * size_t(rows));
    if (file.Failed())
        return std::nullopt;

    MaskChannel red(masks[0]), green(masks[1]), blue(masks[2]);
    Texture texture(width, static_cast<int>(rows));
    for (int64_t row = 0; row < rows; ++row) {
        const uint8_t* src = pixels.data() + size_t(row) * stride;
        int y = static_cast<int>(topDown ? row : rows - 1 - row);
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = 0;
            switch (bitCount) {
            case 1: rgb = palette[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: rgb = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]; break;
            case 8: rgb = palette[src[x]]; break;
            case 24: rgb = uint32_t(src[3 * x + 2]) << 16 | uint32_t(src[3 * x + 1]) << 8 | src[3 * x]; break;
            case 16: {
                uint32_t p = src[2 * x] | uint32_t(src[2 * x + 1]) << 8;
                rgb = uint32_t(red.Get(p)) << 16 | uint32_t(green.Get(p)) << 8 | blue.Get(p);
                break;
            }
            case 32: {
                uint32_t p = src[4 * x] | uint32_t(src[4 * x + 1]) << 8 | uint32_t(src[4 * x + 2]) << 16 |
                             uint32_t(src[4 * x + 3]) << 24;
                rgb = uint32_t(red.Get(p)) << 16 | uint32_t(green.Get(p)) << 8 | blue.Get(p);
                break;
            }
            }
            texture.SetTexel(x, y, static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                             static_cast<uint8_t>(rgb));
        }
    }
    return texture;
}

}  // namespace scene
