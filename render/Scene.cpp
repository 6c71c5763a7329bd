/*
 * Sets up a renderer over its own back buffer and depth buffer, and draws its view.
 */
#include "render/Scene.h"

#include "platform/display/PixelFormat.h"

namespace render {

Scene::Scene(int width, int height)
    : m_backBuffer(std::make_unique<platform::Surface>(width, height))
    , m_depthBuffer(std::make_unique<platform::DepthBuffer>(width, height))
{
    m_backBuffer->SetColorKey(platform::Rgb565(0, 0, 0));
    scene::RenderTarget target;
    target.colour = m_backBuffer->Pixels();
    target.colourPitch = width;
    target.depth = m_depthBuffer->Pixels();
    target.depthPitch = m_depthBuffer->Pitch();
    target.width = width;
    target.height = height;
    // The buffers are made first in the initialiser list, so the target's pointers are valid
    // before the renderer receives them.
    m_graphics = std::make_unique<CD3DGraphics>(target);
    m_graphics->SetDepthBuffering(true);
    m_backBuffer->Fill(0);
    m_graphics->AddAmbientLight(0.5f, 0.5f, 0.5f);
}

void Scene::DrawView()
{
    m_graphics->RefreshViewport();
    // Only depth is cleared, leaving the background already in the back buffer.
    m_graphics->ClearDepth();
    m_graphics->Render();
}

}  // namespace render
