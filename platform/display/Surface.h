#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// An off-screen picture in RGB565 (masks 0xF800, 0x07E0, 0x001F), rows top first, with an
// optional source colour key. Black is the colour key of every interface element.

namespace platform {

constexpr uint16_t Rgb565(int r, int g, int b)
{
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

class Surface {
public:
    Surface() = default;
    Surface(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }

    // Pitch is in pixels; rows are contiguous.
    uint16_t* Pixels() { return m_pixels.data(); }
    const uint16_t* Pixels() const { return m_pixels.data(); }
    uint16_t* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_width; }
    const uint16_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_width; }
    uint16_t At(int x, int y) const { return Row(y)[x]; }

    void Fill(uint16_t colour);

    void SetColorKey(uint16_t key)
    {
        m_colorKey = key;
        m_hasColorKey = true;
    }
    bool HasColorKey() const { return m_hasColorKey; }
    uint16_t ColorKey() const { return m_colorKey; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint16_t> m_pixels;
    uint16_t m_colorKey = 0;
    bool m_hasColorKey = false;
};

}  // namespace platform
