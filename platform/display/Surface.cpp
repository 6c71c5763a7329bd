/*
 * Allocates a zero-filled pixel buffer, clamping negative sizes to zero; Fill writes one colour
 * through FillWords.
 */
#include "platform/display/Surface.h"

#include "foundation/FillWords.h"

#include <algorithm>

namespace platform {

Surface::Surface(int width, int height)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
    , m_pixels(static_cast<size_t>(m_width) * m_height, 0)
{
}

void Surface::Fill(uint16_t colour) { foundation::FillWords(m_pixels.data(), m_pixels.size(), colour); }

}  // namespace platform
