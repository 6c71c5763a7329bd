#pragma once

#include "painting/PaintingSpec.h"
#include "render/window/DisplayDevice.h"
#include "render/window/ViewCache.h"
#include "screen/ScreenDisplay.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

// The main window's display: the renderer's display device with its scene, set up on the
// first tick for the window and released with it.

namespace app {

class WindowDisplay : public screen::Display {
public:
    WindowDisplay() = default;
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;
    ~WindowDisplay() override;

    // Sets up the display device for the window's client area (the screen's own size); false
    // when it failed, after the failure was shown.
    bool Open(QWidget* window, int width, int height);
    // The whole factor frames are composed at while the window shows the screen larger: the
    // renderer's preview is then drawn at that size too, while the back buffer the save
    // captures in keeps the screen's size.
    void SetFrameFactor(int factor);
    void Close();

    // The scene and its renderer; null while the display is not open.
    render::Scene* Scene();
    render::CD3DGraphics* Renderer();
    // The painting's scene built (BuildPaintingScene) in the renderer; what went wrong is
    // shown in message boxes.
    void BuildPainting(const painting::PaintingSpec& design, const platform::Surface* picture,
                       const std::string& programFolder);

    platform::Surface* BackBuffer() override;
    FrameTarget Frame() override;
    void DrawRendererView() override;
    uint64_t ViewRevision() override;
    void Present(const platform::Surface& frame) override;
    void TakePictureTexture(const platform::Surface& texture) override;

    // Hear every presented frame and every picture texture as well (tests look at them).
    void WatchPresents(std::function<void(const platform::Surface&)> watch) { m_presentWatch = std::move(watch); }
    void WatchPictureTextures(std::function<void(const platform::Surface&)> watch)
    {
        m_textureWatch = std::move(watch);
    }

private:
    render::DisplayContext m_context;
    bool m_open = false;
    int m_factor = 1;
    std::unique_ptr<platform::Surface> m_large;  // frames while the factor is above 1
    render::ViewCache m_view;
    std::function<void(const platform::Surface&)> m_presentWatch;
    std::function<void(const platform::Surface&)> m_textureWatch;
};

}  // namespace app
