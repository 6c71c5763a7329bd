/*
 * Implements the main window's display over a renderer display context. Open creates the device
 * and Close releases it; while closed, the scene, renderer and back buffer are null and the
 * revision is 0. When the window is shown larger, frames go to a separate enlarged surface rather
 * than the back buffer.
 */
#include "app/WindowDisplay.h"

#include "app/DialogColours.h"

#include "painting/PaintingScene.h"
#include "platform/ui/MessageBox.h"
#include "render/CD3DGraphics.h"
#include "render/window/DisplayDevice.h"

#include <algorithm>

namespace app {

WindowDisplay::~WindowDisplay() { Close(); }

bool WindowDisplay::Open(QWidget* window, int width, int height)
{
    m_open = render::CreateDisplayDevice(m_context, window, width, height, kDialogBackground);
    // This runs even when opening failed. A factor set earlier then gets its large surface now
    // that the context size is known, or loses it if the device is not open.
    SetFrameFactor(m_factor);
    if (!m_open)
        platform::ShowMessage({window, render::kDisplayFailureText, render::kDisplayFailureCaption});
    return m_open;
}

void WindowDisplay::Close()
{
    if (!m_open)
        return;
    m_large.reset();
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

void WindowDisplay::SetFrameFactor(int factor)
{
    // Factors below 1 count as 1. At factor 1, or while closed, frames use the back buffer
    // instead.
    m_factor = std::max(1, factor);
    if (!m_open || m_factor == 1) {
        m_large.reset();
        return;
    }
    // A 640x480 screen at factor 2 gets a 1280x960 surface. The surface is remade only when it is
    // missing or its width no longer matches.
    const int width = m_context.width * m_factor, height = m_context.height * m_factor;
    if (!m_large || m_large->Width() != width)
        m_large = std::make_unique<platform::Surface>(width, height);
}

screen::Display::FrameTarget WindowDisplay::Frame()
{
    if (m_large)
        return {m_large.get(), m_factor};
    return {BackBuffer(), 1};
}

void WindowDisplay::DrawRendererView()
{
    // The view is drawn into whichever target Frame picks, so it is enlarged along with the frame.
    if (m_open)
        m_view.Draw(m_context.scene->Graphics(), *Frame().surface);
}

uint64_t WindowDisplay::ViewRevision() { return m_open ? m_context.scene->Graphics().Revision() : 0; }

void WindowDisplay::Present(const platform::Surface& frame)
{
    if (m_open && m_context.presenter)
        m_context.presenter->Present(frame);
    // The watch hears each frame even when no device or presenter is there to show it.
    if (m_presentWatch)
        m_presentWatch(frame);
}

void WindowDisplay::TakePictureTexture(const platform::Surface& texture)
{
    // With the display closed, the texture is not set, but the watch still hears it.
    if (render::CD3DGraphics* renderer = Renderer())
        render::SetPictureTexture(*renderer, texture);
    if (m_textureWatch)
        m_textureWatch(texture);
}

}  // namespace app
