#pragma once

#include "painting/PaintingSpec.h"
#include "render/window/DisplayDevice.h"
#include "screen/ScreenDisplay.h"

#include <functional>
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

    // Sets up the display device for the window's client area; false when it failed, after
    // the failure was shown.
    bool Open(QWidget* window, int width, int height);
    void Close();

    // The scene and its renderer; null while the display is not open.
    render::Scene* Scene();
    render::CD3DGraphics* Renderer();
    // The painting's scene built (BuildPaintingScene) in the renderer; what went wrong is
    // shown in message boxes.
    void BuildPainting(const painting::PaintingSpec& design, const platform::Surface* picture,
                       const std::string& programFolder);

    platform::Surface* BackBuffer() override;
    void DrawRendererView() override;
    void Present(const platform::Surface& backBuffer) override;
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
    std::function<void(const platform::Surface&)> m_presentWatch;
    std::function<void(const platform::Surface&)> m_textureWatch;
};

}  // namespace app
