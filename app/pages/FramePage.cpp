#include "app/pages/FramePage.h"

#include "app/pages/WizardSession.h"
#include "app/WindowDisplay.h"
#include "render/CD3DGraphics.h"
#include "screen/Screen.h"

namespace app {

using enum screen::ElementId;

FramePage::FramePage(PageHost& host)
    : WizardPage(host, {.title = "Step 4 of 6: Select Frame",
                        .logLine = "Step changed to Step 4: Select Frame",
                        .tip = "You can select the color of your frame by clicking on color. You can also change the "
                               "texture of the frame by clicking on texture. Try a wood grain texture or even a "
                               "plastic look.",
                        .shown = {NextUp, BackUp, CentreWell, ColorUp, TextureUp, MiddleWell},
                        .easel = EaselResize})
{
    using enum Feedback;
    // clang-format off
    m_rows = {
        // hit     last hit   feedback pressed      wait                up     when  action
        {ColorUp,   ColorUp,   Press,   ColorDown,   kPressMilliseconds, false, {},   [this] { OnColor(); }},
        {TextureUp, TextureUp, Press,   TextureDown, kPressMilliseconds, false, {},   [this] { OnTexture(); }},
        host.AssistantRow(),
        host.BackRow(),
        host.NextRow(),
    };
    // clang-format on
}

void FramePage::Enter() { SetUpPainting(); }

void FramePage::Tick() { ApplyFrameColour(); }

// The painting's scene: the style's meshes, the crop as its picture, the first frame texture.
void FramePage::SetUpPainting()
{
    const WizardState& wizard = m_host.Wizard();
    painting::PaintingSpec spec = painting::kDefaultPainting;
    spec.style = wizard.style;
    spec.crop = m_host.Session().cropOffset;
    spec.colourIndex = m_host.Session().colourIndex;
    spec.viewAngles = wizard.viewAngles;
    m_host.Display().BuildPainting(spec, m_host.Screen().Element(ResizeArtPicture).surface.get(),
                                   wizard.programFolder);
}

void FramePage::ApplyFrameColour()
{
    const WizardSession& session = m_host.Session();
    const painting::FrameColour& colour = session.colours[session.colourIndex];
    if (render::CD3DGraphics* renderer = m_host.Display().Renderer())
        render::SetFrameColour(*renderer, colour.red, colour.green, colour.blue);
}

void FramePage::OnColor()
{
    WizardSession& session = m_host.Session();
    session.colourIndex = painting::NextColourIndex(session.colourIndex);
    ApplyFrameColour();
    m_host.Refresh();
}

void FramePage::OnTexture()
{
    WizardSession& session = m_host.Session();
    const int count = static_cast<int>(session.textures.names.size());
    session.textureIndex = painting::WrapIndex(session.textureIndex, 1, count);
    const std::string name = count > 0 ? session.textures.names[session.textureIndex] : std::string();
    if (render::CD3DGraphics* renderer = m_host.Display().Renderer())
        render::SetFrameTexture(*renderer, painting::FrameTexturePath(m_host.Wizard().programFolder, name));
    m_host.Refresh();
}

}  // namespace app
