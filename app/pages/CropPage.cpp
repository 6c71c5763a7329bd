#include "app/pages/CropPage.h"

#include "app/pages/WizardSession.h"
#include "platform/input/InputState.h"
#include "app/WindowDisplay.h"
#include "render/CD3DGraphics.h"
#include "screen/Screen.h"

namespace app {

using enum screen::ElementId;

CropPage::CropPage(PageHost& host)
    : WizardPage(host, Step::Crop,
                 {.heading = "Resize the art",
                  .name = "Resize Art",
                  .tip = "The orange box shows what part will be used for the painting. You can move it around "
                         "with the arrow keys on your keyboard or by clicking the picture with the mouse.",
                  .shown = {NextUp, BackUp, LeftWell, MiddleWell, RightWell, AutoresizeUp, BiggerUp, SmallerUp,
                            ResizeArtPicture, CropFrame},
                  .easel = EaselResize})
{
    using enum Feedback;
    constexpr screen::ElementId kNone = Exit;  // no pressed image
    constexpr int kNoWait = 0;
    // clang-format off
    m_rows = {
        // hit             last hit          feedback pressed         wait                up     when  action
        {AutoresizeUp,     AutoresizeUp,     Press,   AutoresizeDown, kPressMilliseconds, false, {},   [this] { Resize(AutoResize); }},
        {BiggerUp,         BiggerUp,         Press,   BiggerDown,     kPressMilliseconds, false, {},   [this] { Resize(MakeBigger); }},
        {SmallerUp,        SmallerUp,        Press,   SmallerDown,    kPressMilliseconds, false, {},   [this] { Resize(MakeSmaller); }},
        {ResizeArtPicture, ResizeArtPicture, None,    kNone,          kNoWait,            false, {},   [this] { CropAtCursor(); }},
        host.AssistantRow(),
        host.BackRow(),
        host.NextRow(),
    };
    // clang-format on
}

void CropPage::Enter()
{
    LoadPictures();
    CentrePicture(m_host.Screen(), ResizeArtPicture);
    CentreCrop(m_host.Screen(), m_host.Wizard().design.crop, CropSize(m_host.Wizard()));
    KeepPictureSize();
}

void CropPage::Tick() { CentrePicture(m_host.Screen(), ResizeArtPicture); }

// The held arrows or button move the crop frame.
void CropPage::Track()
{
    if (TrackCrop(m_host.Screen(), m_host.Input(), m_host.Wizard().design.crop, CropSize(m_host.Wizard())))
        m_host.Refresh();
}

// The crop frame and the working picture, fitted so that it just covers the crop.
void CropPage::LoadPictures()
{
    screen::Screen& screen = m_host.Screen();
    WizardState& wizard = m_host.Wizard();
    const WizardSession& session = m_host.Session();
    if (render::CD3DGraphics* renderer = m_host.Display().Renderer())
        render::ResetModel(*renderer);
    screen.LoadElement(CropFrame, InProgramFolder(wizard, wizard.design.style.name + "\\CutOut.bmp"),
                       screen::kCropFrameLoadPosition);
    screen.LoadElement(ResizeArtPicture, session.workingPicture, screen::kPictureLoadPosition);
    // The Autoresize fit from the start: merely fitted, a large photo showed the crop as a small
    // patch of its centre.
    AutoResize(screen, session.workingPicture, wizard.design.crop, CropSize(wizard));
}

void CropPage::Resize(void (*operation)(screen::Screen&, const std::string&, Point&, Size))
{
    WizardState& wizard = m_host.Wizard();
    operation(m_host.Screen(), m_host.Session().workingPicture, wizard.design.crop, CropSize(wizard));
    KeepPictureSize();
    m_host.Refresh();
}

void CropPage::CropAtCursor()
{
    const platform::InputState& input = m_host.Input();
    app::CropAtCursor(m_host.Screen(), {input.cursorX, input.cursorY}, m_host.Wizard().design.crop,
                      CropSize(m_host.Wizard()));
    m_host.Refresh();
}

// The zoom the user left the picture at is the painting's, as its crop is.
void CropPage::KeepPictureSize() { m_host.Wizard().design.pictureSize = m_host.Screen().ElementSize(ResizeArtPicture); }

}  // namespace app
