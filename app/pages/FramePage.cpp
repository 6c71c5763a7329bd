#include "app/pages/FramePage.h"

#include "app/pages/WizardSession.h"
#include "app/WindowDisplay.h"
#include "render/CD3DGraphics.h"
#include "screen/Screen.h"

#include <Qt>

#include <cmath>
#include <numbers>

namespace app {

using enum screen::ElementId;

namespace {

// The preview turns between the save's four views: azimuth -135 + 90 r degrees.
constexpr int kViewCount = 4;
constexpr float kFirstViewAzimuth = -0.75f * std::numbers::pi_v<float>;
constexpr float kViewStep = 0.5f * std::numbers::pi_v<float>;
// The drag that turns the preview by one view.
constexpr int kDragPixelsPerView = 60;

float TurnedAzimuth(float azimuth, int steps)
{
    const int view = static_cast<int>(std::lround((azimuth - kFirstViewAzimuth) / kViewStep));
    const int turned = ((view + steps) % kViewCount + kViewCount) % kViewCount;
    return kFirstViewAzimuth + static_cast<float>(turned) * kViewStep;
}

}  // namespace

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
    painting::PaintingSpec design = wizard.design;
    design.crop = m_host.Session().cropOffset;
    design.colourIndex = m_host.Session().colourIndex;
    m_host.Display().BuildPainting(design, m_host.Screen().Element(ResizeArtPicture).surface.get(),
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
    if (!name.empty())
        SetStatusNote("Texture: " + name);
    m_host.Refresh();
}

bool FramePage::KeyReleased(int key)
{
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    Turn(key == Qt::Key_Left ? -1 : 1);
    return true;
}

int FramePage::HorizontalDrag(int dx)
{
    if (std::abs(dx) < kDragPixelsPerView)
        return 0;
    const int steps = dx / kDragPixelsPerView;
    Turn(steps);
    return steps * kDragPixelsPerView;
}

// The save puts the camera back at these angles too, so the preview stays as turned.
void FramePage::Turn(int steps)
{
    ViewAngles& angles = m_host.Wizard().design.viewAngles;
    angles.azimuth = TurnedAzimuth(angles.azimuth, steps);
    const scene::Vector3 camera = render::InteractiveCameraPosition(angles.elevation, angles.azimuth);
    if (render::CD3DGraphics* renderer = m_host.Display().Renderer()) {
        renderer->SetPosition(render::kCameraSlot, render::kRootSlot, camera.x, camera.y, camera.z);
        renderer->LookAt(render::kCameraSlot, render::kAimSlot, 0);
    }
    m_host.Refresh();
}

}  // namespace app
