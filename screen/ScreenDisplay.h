#pragma once

#include "platform/display/Surface.h"

#include <cstdint>

// Where the screen meets the display device: the back buffer it composes into, the
// renderer's drawing step, the window it presents to, and the renderer's picture texture.
// The main window gives its screen one; tests and benchmarks give their own.

namespace screen {

class Display {
public:
    virtual ~Display() = default;

    // The back buffer at the screen's own size (what the save captures in); null before the
    // display device exists.
    virtual platform::Surface* BackBuffer() = 0;
    // Where frames are composed: the back buffer, or where the window shows the screen
    // larger, a surface `factor` times its size in both directions.
    struct FrameTarget {
        platform::Surface* surface = nullptr;
        int factor = 1;
    };
    virtual FrameTarget Frame() { return {BackBuffer(), 1}; }
    // The renderer's drawing step (refresh its viewport, clear depth only, render) into the
    // frame target, run after the background is drawn.
    virtual void DrawRendererView() { }
    // Changes whenever the renderer's view would come out different.
    virtual uint64_t ViewRevision() { return 0; }
    // Shows the back buffer in the window.
    virtual void Present(const platform::Surface& backBuffer) { (void)backBuffer; }
    // Takes the picture texture that MakePictureTexture builds.
    virtual void TakePictureTexture(const platform::Surface& texture) { (void)texture; }
};

// A display that is only a back buffer: nothing is rendered, presented or taken.
class SurfaceDisplay : public Display {
public:
    explicit SurfaceDisplay(platform::Surface* backBuffer)
        : m_backBuffer(backBuffer)
    {
    }
    platform::Surface* BackBuffer() override { return m_backBuffer; }
    void SetBackBuffer(platform::Surface* backBuffer) { m_backBuffer = backBuffer; }

private:
    platform::Surface* m_backBuffer;
};

}  // namespace screen
