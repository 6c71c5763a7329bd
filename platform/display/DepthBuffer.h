#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The 16-bit depth buffer attached to the back buffer: rows top first, pitch in values.
// Values are linear in camera-space distance; 0xFFFF means nothing was drawn.

namespace platform {

class DepthBuffer {
public:
    DepthBuffer(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Pitch() const { return m_width; }
    uint16_t* Pixels() { return m_values.data(); }
    const uint16_t* Pixels() const { return m_values.data(); }
    uint16_t* Row(int y) { return m_values.data() + static_cast<size_t>(y) * m_width; }
    const uint16_t* Row(int y) const { return m_values.data() + static_cast<size_t>(y) * m_width; }
    uint16_t At(int x, int y) const { return Row(y)[x]; }

    void Fill(uint16_t value);

private:
    int m_width;
    int m_height;
    std::vector<uint16_t> m_values;
};

}  // namespace platform
