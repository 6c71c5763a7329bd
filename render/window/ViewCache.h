#pragma once

#include "platform/display/DepthBuffer.h"
#include "platform/display/Surface.h"

#include <cstdint>

namespace render {

class CD3DGraphics;

// The renderer's preview as the window shows it, kept between frames: drawn again (into
// buffers of its own, at the frame's size) only when the scene changed, and copied over
// each frame's background where the painting was drawn. The renderer writes a pixel's
// colour exactly where it writes its depth, so the copy gives what rendering over the
// background gives. The renderer's own back buffer, which the save captures in, is not used.
class ViewCache {
public:
    // Into `frame` after its background was drawn.
    void Draw(const CD3DGraphics& graphics, platform::Surface& frame);

private:
    void Render(const CD3DGraphics& graphics);

    platform::Surface m_colour;
    platform::DepthBuffer m_depth{0, 0};
    uint64_t m_revision = 0;
    bool m_valid = false;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;  // what the painting covers
};

}  // namespace render
