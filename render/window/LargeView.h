#pragma once

#include "platform/display/DepthBuffer.h"
#include "platform/display/Surface.h"

namespace render {

class CD3DGraphics;

// Where the window composes its frames while it shows the screen a whole factor larger: a
// colour surface of that size and a depth buffer of its own, into which the renderer draws
// its preview at the size it is shown. The renderer's own back buffer, which the save
// captures in, keeps the screen's size.
class LargeView {
public:
    LargeView(int width, int height);

    platform::Surface& Colour() { return m_colour; }
    const platform::DepthBuffer& Depth() const { return m_depth; }

    // The renderer's part of a frame, after the background: clear depth only, render.
    void Draw(const CD3DGraphics& graphics);

private:
    platform::Surface m_colour;
    platform::DepthBuffer m_depth;
};

}  // namespace render
