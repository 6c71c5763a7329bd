/*
 * Caches a render of the view at the frame's size and paints only its covered pixels onto each
 * frame. It renders again only when the frame size or the renderer's revision changes.
 */
#include "render/window/ViewCache.h"

#include "render/CD3DGraphics.h"

#include <algorithm>

namespace render {

void ViewCache::Render(const CD3DGraphics& graphics)
{
    scene::RenderTarget target;
    target.colour = m_colour.Pixels();
    target.colourPitch = m_colour.Width();
    target.depth = m_depth.Pixels();
    target.depthPitch = m_depth.Pitch();
    target.width = m_colour.Width();
    target.height = m_colour.Height();
    scene::ClearDepth(target);
    graphics.RenderTo(target);

    // The bounds start inverted, so an empty render leaves left beyond right and top beyond
    // bottom, and Draw copies nothing. For example, pixels only in rows 10-19 and columns 5-8 give
    // left 5, right 9, top 10 and bottom 20.
    m_left = m_colour.Width();
    m_top = m_colour.Height();
    m_right = m_bottom = 0;
    for (int y = 0; y < m_depth.Height(); ++y) {
        const uint16_t* row = m_depth.Row(y);
        for (int x = 0; x < m_depth.Width(); ++x)
            if (row[x] != scene::kDepthCleared) {
                m_left = std::min(m_left, x);
                m_right = std::max(m_right, x + 1);
                m_top = std::min(m_top, y);
                // Rows are scanned in ascending order, so the last row with a drawn pixel sets
                // bottom.
                m_bottom = y + 1;
            }
    }
}

void ViewCache::Draw(const CD3DGraphics& graphics, platform::Surface& frame)
{
    if (m_colour.Width() != frame.Width() || m_colour.Height() != frame.Height()) {
        m_colour = platform::Surface(frame.Width(), frame.Height());
        m_depth = platform::DepthBuffer(frame.Width(), frame.Height());
        m_valid = false;
    }
    if (!m_valid || graphics.Revision() != m_revision) {
        Render(graphics);
        m_revision = graphics.Revision();
        m_valid = true;
    }
    // Pixels whose depth is still cleared are skipped, leaving the frame's own background there.
    for (int y = m_top; y < m_bottom; ++y) {
        const uint16_t* depth = m_depth.Row(y);
        const uint16_t* colour = m_colour.Row(y);
        uint16_t* out = frame.Row(y);
        for (int x = m_left; x < m_right; ++x)
            if (depth[x] != scene::kDepthCleared)
                out[x] = colour[x];
    }
}

}  // namespace render
