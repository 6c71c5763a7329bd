#include "app/WindowDisplay.h"

#include "painting/PaintingScene.h"
#include "platform/ui/MessageBox.h"
#include "render/CD3DGraphics.h"
#include "render/window/DisplayDevice.h"

namespace app {

WindowDisplay::~WindowDisplay() { Close(); }

bool WindowDisplay::Open(QWidget* window, int width, int height)
{
    m_open = render::CreateDisplayDevice(m_context, window, width, height);
    if (!m_open)
        platform::ShowMessage({window, render::kDisplayFailureText, render::kDisplayFailureCaption});
    return m_open;
}

void WindowDisplay::Close()
{
    if (!m_open)
        return;
    render::ReleaseDisplayDevice(m_context);
    m_open = false;
}

render::Scene* WindowDisplay::Scene() { return m_open ? m_context.scene.get() : nullptr; }

render::CD3DGraphics* WindowDisplay::Renderer() { return m_open ? &m_context.scene->Graphics() : nullptr; }

void WindowDisplay::BuildPainting(const painting::PaintingSpec& design, const platform::Surface* picture,
                                  const std::string& programFolder)
{
    render::CD3DGraphics* renderer = Renderer();
    if (!renderer)
        return;
    painting::BuiltScene built = painting::BuildPaintingScene(*renderer, design, picture, programFolder);
    for (const std::string& problem : built.problems)
        platform::ShowMessage({nullptr, problem, render::kModelProblemCaption});
    if (built.pictureTexture && m_textureWatch)
        m_textureWatch(*built.pictureTexture);
}

platform::Surface* WindowDisplay::BackBuffer() { return m_open ? &m_context.scene->BackBuffer() : nullptr; }

void WindowDisplay::DrawRendererView()
{
    if (m_open)
        m_context.scene->DrawView();
}

void WindowDisplay::Present(const platform::Surface& backBuffer)
{
    if (m_open && m_context.presenter)
        m_context.presenter->Present();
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
