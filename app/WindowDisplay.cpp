#include "app/WindowDisplay.h"

#include "render/CD3DGraphics.h"
#include "render/DisplayDevice.h"

namespace app {

WindowDisplay::~WindowDisplay() { Close(); }

bool WindowDisplay::Open(QWidget* window, int width, int height)
{
    render::CreateDisplayDevice(window, width, height);
    m_open = render::Display().displayReady;
    return m_open;
}

void WindowDisplay::Close()
{
    if (!m_open)
        return;
    render::ReleaseDisplayDevice();
    m_open = false;
}

platform::Surface* WindowDisplay::BackBuffer() { return m_open ? render::Display().backBuffer.get() : nullptr; }

void WindowDisplay::DrawRendererView()
{
    if (m_open)
        render::DrawRendererView();
}

void WindowDisplay::Present(const platform::Surface& backBuffer)
{
    if (m_open && render::Display().presenter)
        render::Display().presenter->Present();
    if (m_presentWatch)
        m_presentWatch(backBuffer);
}

void WindowDisplay::TakePictureTexture(const platform::Surface& texture)
{
    if (m_open)
        render::SetPictureTexture(texture);
    if (m_textureWatch)
        m_textureWatch(texture);
}

}  // namespace app
