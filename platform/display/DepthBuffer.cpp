/*
 * Sizes the depth buffer, clamping negative sizes to zero and starting every value at 0xFFFF; Fill
 * rewrites every value through FillWords.
 */
#include "platform/display/DepthBuffer.h"

#include "foundation/FillWords.h"

#include <algorithm>

namespace platform {

DepthBuffer::DepthBuffer(int width, int height)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
    , m_values(static_cast<size_t>(m_width) * m_height, 0xFFFF)
{
}

void DepthBuffer::Fill(uint16_t value) { foundation::FillWords(m_values.data(), m_values.size(), value); }

}  // namespace platform
