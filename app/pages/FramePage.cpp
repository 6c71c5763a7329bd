#include "app/pages/FramePage.h"

#include "app/pages/WizardSession.h"
#include "app/WindowDisplay.h"
#include "painting/PaintingScene.h"
#include "painting/PaintingStyles.h"
#include "platform/display/Surface.h"
#include "render/CD3DGraphics.h"
#include "screen/Screen.h"

#include <Qt>

#include <QString>

#include <algorithm>
#include <array>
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

// The frame colours' names, in the colour table's order.
constexpr std::array<const char*, painting::kFrameColourCount> kColourNames{
    "Black", "Silver", "White", "Charcoal", "Dark Red", "Gold", "Brown", "Navy", "Dark Green"};

// The choices sit in the wells of step 3's outer buttons, which step 4 leaves empty.
constexpr int kSwatchSize = 28;
constexpr screen::Point kColourSwatchAt{134, 474};
constexpr screen::Rect kColourCaption{166, 466, 284, 512};
constexpr screen::Point kTextureSwatchAt{444, 474};
constexpr screen::Rect kTextureCaption{476, 466, 600, 512};
constexpr uint16_t kSwatchBorder = platform::Rgb565(230, 230, 230);

// A light line around a swatch, so that a dark one shows on the dark panel.
platform::Surface Framed(const platform::Surface& inside)
{
    platform::Surface framed(inside.Width() + 2, inside.Height() + 2);
    framed.Fill(kSwatchBorder);
    for (int y = 0; y < inside.Height(); ++y)
        std::copy_n(inside.Row(y), inside.Width(), framed.Row(y + 1) + 1);
    return framed;
}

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
                  .shown = {NextUp, BackUp, CentreWell, ColorUp, TextureUp, MiddleWell, ColourSwatch, TextureSwatch},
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

void FramePage::Enter()
{
    BuildPainting();
    m_swatchColour = -1;  // the swatches' elements were hidden and may have been reused
    m_swatchTexture.clear();
}

void FramePage::Tick()
{
    ApplyFrameColour();
    ShowChoices();
}

// Left of the Texture button the frame's colour, right of it its texture: each a swatch
// with its name and place among the choices. The swatches are made again only when the
// choice changed.
void FramePage::ShowChoices()
{
    screen::Screen& screen = m_host.Screen();
    const WizardState& wizard = m_host.Wizard();
    const int colour = painting::FrameColourIndex(wizard.design);
    if (colour != m_swatchColour) {
        const painting::FrameColour& c = painting::kFrameColours[colour];
        platform::Surface swatch(kSwatchSize, kSwatchSize);
        swatch.Fill(platform::Rgb565(int(c.red * 255), int(c.green * 255), int(c.blue * 255)));
        screen.PlaceSurface(ColourSwatch, Framed(swatch), kColourSwatchAt);
        m_swatchColour = colour;
    }
    const std::string& texture = wizard.design.texture;
    if (texture != m_swatchTexture) {
        int width = kSwatchSize, height = kSwatchSize;
        const std::unique_ptr<platform::Surface> piece =
            screen.Bitmaps().CreateSurfaceFromBitmap(InProgramFolder(wizard, "Textures\\" + texture + ".bmp"), width, height);
        screen.PlaceSurface(TextureSwatch, piece ? Framed(*piece) : platform::Surface(), kTextureSwatchAt);
        m_swatchTexture = texture;
    }

    const painting::TextureList& textures = m_host.Session().textures;
    const auto listed = std::find_if(textures.names.begin(), textures.names.end(), [&](const std::string& name) {
        return QString::fromStdString(name).compare(QString::fromStdString(texture), Qt::CaseInsensitive) == 0;
    });
    const std::string textureCaption = listed == textures.names.end()
        ? texture
        : ChoiceCaption(*listed, static_cast<int>(listed - textures.names.begin()), static_cast<int>(textures.names.size()));
    screen.SetCaptions({{ChoiceCaption(kColourNames[colour], colour, painting::kFrameColourCount), kColourCaption},
                        {textureCaption, kTextureCaption}});
}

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
