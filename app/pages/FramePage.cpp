#include "app/pages/FramePage.h"

#include "app/pages/WizardSession.h"
#include "app/WindowDisplay.h"
#include "painting/PaintingScene.h"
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
    : WizardPage(host, Step::Frame,
                 {.heading = "Select Frame",
                  .name = "Select Frame",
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

void FramePage::Enter() { BuildPainting(); }

void FramePage::Tick() { ApplyFrameColour(); }

// The painting's scene as the painting describes it, its picture the crop of step 3's.
void FramePage::BuildPainting()
{
    const WizardState& wizard = m_host.Wizard();
    m_host.Display().BuildPainting(wizard.design, m_host.Screen().Element(ResizeArtPicture).surface.get(),
                                   wizard.programFolder);
}

void FramePage::ApplyFrameColour()
{
    if (render::CD3DGraphics* renderer = m_host.Display().Renderer())
        painting::ColourFrame(*renderer, m_host.Wizard().design);
}

void FramePage::OnColor()
{
    painting::PaintingSpec& design = m_host.Wizard().design;
    design.colourIndex = painting::NextColourIndex(painting::FrameColourIndex(design));
    ApplyFrameColour();
    m_host.Refresh();
}

// The texture list's place goes on from where the last click left it.
void FramePage::OnTexture()
{
    WizardState& wizard = m_host.Wizard();
    painting::TextureList& textures = m_host.Session().textures;
    const int count = static_cast<int>(textures.names.size());
    textures.current = painting::WrapIndex(textures.current, 1, count);
    const std::string name = count > 0 ? textures.names[textures.current] : std::string();
    wizard.design.texture = name;
    if (render::CD3DGraphics* renderer = m_host.Display().Renderer())
        painting::DressFrame(*renderer, wizard.design, wizard.programFolder);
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
    if (render::CD3DGraphics* renderer = m_host.Display().Renderer())
        render::PlaceInteractiveCamera(*renderer, angles.elevation, angles.azimuth);
    m_host.Refresh();
}

}  // namespace app
