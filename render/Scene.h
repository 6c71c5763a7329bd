#pragma once

#include "platform/display/DepthBuffer.h"
#include "platform/display/Surface.h"
#include "render/CD3DGraphics.h"

#include <memory>

namespace render {

// The renderer with the buffers it draws into: a back buffer (RGB565, black its colour
// key) and a 16-bit depth buffer of the same size. The renderer keeps pointers into both,
// so the three are made and released together. The window's display holds one; the
// command line, tests and benchmarks make their own.
class Scene {
public:
    // Black back buffer, depth buffering on, the ambient light of (0.5, 0.5, 0.5).
    Scene(int width, int height);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    platform::Surface& BackBuffer() { return *m_backBuffer; }
    const platform::DepthBuffer& DepthBuffer() const { return *m_depthBuffer; }
    CD3DGraphics& Graphics() { return *m_graphics; }

    // The renderer's part of a frame, after the back buffer was filled: redraw the whole
    // viewport, clear depth only, render.
    void DrawView();

private:
    std::unique_ptr<platform::Surface> m_backBuffer;
    std::unique_ptr<platform::DepthBuffer> m_depthBuffer;
    std::unique_ptr<CD3DGraphics> m_graphics;
};

// The transforms of every slot's frames as they are now, put back when the snapshot goes,
// on every way out: the export moves the camera, the aim point, the holder and the light
// and scales the model, and the interactive view comes back exactly as it was. Slots
// made or replaced in between are left alone.
class SlotSnapshot {
public:
    explicit SlotSnapshot(CD3DGraphics& graphics)
        : m_graphics(graphics)
        , m_saved(graphics.SaveSlotTransforms())
    {
    }
    ~SlotSnapshot() { m_graphics.RestoreSlotTransforms(m_saved); }
    SlotSnapshot(const SlotSnapshot&) = delete;
    SlotSnapshot& operator=(const SlotSnapshot&) = delete;

private:
    CD3DGraphics& m_graphics;
    CD3DGraphics::SlotTransforms m_saved;
};

}  // namespace render
