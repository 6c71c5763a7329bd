/*
 * Keeps an enlarged colour surface and depth buffer, and renders the renderer's preview into them
 * at that size.
 */
#include "render/window/LargeView.h"

#include "render/CD3DGraphics.h"

namespace render {

LargeView::LargeView(int width, int height)
    : m_colour(width, height)
    , m_depth(width, height)
{
    m_colour.SetColorKey(0);
}

void LargeView::Draw(const CD3DGraphics& graphics)
{
    scene::RenderTarget target;
    target.colour = m_colour.Pixels();
    target.colourPitch = m_colour.Width();
    target.depth = m_depth.Pixels();
    target.depthPitch = m_depth.Pitch();
    target.width = m_colour.Width();
    target.height = m_colour.Height();
    // Only depth is cleared, so the background already in the colour surface stays under the
    // render.
    scene::ClearDepth(target);
    graphics.RenderTo(target);
}

}  // namespace render
