#include "app/WindowDisplay.h"

#include "painting/PaintingScene.h"
#include "platform/ui/MessageBox.h"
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

render::CD3DGraphics* WindowDisplay::Renderer() { return m_open ? render::Renderer() : nullptr; }

void WindowDisplay::BuildPainting(const painting::PaintingSpec& spec, const platform::Surface* picture,
                                  const std::string& programFolder)
{
    render::CD3DGraphics* renderer = Renderer();
    if (!renderer)
        return;
    painting::BuiltScene built = painting::BuildPaintingScene(*renderer, spec, picture, programFolder);
    for (const std::string& problem : built.problems)
        platform::ShowMessage({nullptr, problem, render::kModelProblemCaption});
    if (built.pictureTexture && m_textureWatch)
        m_textureWatch(*built.pictureTexture);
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
    if (render::CD3DGraphics* renderer = Renderer())
        render::SetPictureTexture(*renderer, texture);
    if (m_textureWatch)
        m_textureWatch(texture);
}

}  // namespace app
