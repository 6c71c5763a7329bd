#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace scene {

struct Colour {
    float r = 0, g = 0, b = 0;
};

// A texture in 8-bit RGB, rows top first. Texture coordinates (u, v) run 0..1 across
// the whole texture from its top-left corner and repeat outside that range.
class Texture {
public:
    Texture(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void SetTexel(int x, int y, uint8_t r, uint8_t g, uint8_t b);
    uint32_t Texel(int x, int y) const { return m_texels[static_cast<size_t>(y) * m_width + x]; }

    // Bilinear filtering between the four nearest texel centres.
    Colour Sample(float u, float v) const;

    // From RGB565 pixels (masks 0xF800, 0x07E0, 0x001F); pitch in pixels.
    static Texture FromRgb565(const uint16_t* pixels, int width, int height, int pitch);

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_texels;  // 0x00RRGGBB
};

// Why a bitmap file was refused.
enum class BmpRefusal {
    NotABitmap,  // no "BM" at the start
    TooLarge,    // more pixels than foundation::kMaxPicturePixels, or a side over 16384
    Damaged,     // cut short, inconsistent, or a depth or compression not read here
};

// Decodes a Windows bitmap file (1, 4, 8, 16, 24 or 32 bits, uncompressed, with bit
// fields, or run-length compressed at 4 and 8 bits), or says why not.
std::variant<Texture, BmpRefusal> DecodeBmpFile(std::span<const uint8_t> bytes);

// The same, without the reason.
std::optional<Texture> DecodeBmp(std::span<const uint8_t> bytes);

}  // namespace scene
