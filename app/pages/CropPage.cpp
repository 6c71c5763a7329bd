#include "app/pages/CropPage.h"

#include "app/pages/WizardSession.h"
#include "platform/input/InputState.h"
#include "app/WindowDisplay.h"
#include "render/CD3DGraphics.h"
#include "screen/Screen.h"

#include <Qt>

#include <algorithm>

namespace app {

using enum screen::ElementId;

namespace {

// A picture moved off centre is cut at the picture area's edge, not drawn over the frame art.
constexpr screen::Rect kPictureAreaClip{
    screen::kPictureAreaOrigin.x, screen::kPictureAreaOrigin.y,
    screen::kPictureAreaOrigin.x + screen::kPictureAreaSize.width,
    screen::kPictureAreaOrigin.y + screen::kPictureAreaSize.height};

bool Inside(Point at, Point corner, Size size)
{
    return at.x >= corner.x && at.x < corner.x + size.width && at.y >= corner.y && at.y < corner.y + size.height;
}

std::string OrientationNote(painting::Orientation orientation)
{
    std::string note = orientation.turn == 0 ? "Not turned" : "Turned " + std::to_string(orientation.turn) + " degrees";
    return note + (orientation.mirror ? ", mirrored" : "");
}

}  // namespace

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
    // A release that ends a drag of the picture or a double click leaves the crop where it is.
    // clang-format off
    m_rows = {
        // hit             last hit          feedback pressed         wait                up     when                           action
        {AutoresizeUp,     AutoresizeUp,     Press,   AutoresizeDown, kPressMilliseconds, false, {},                            [this] { Resize(AutoResize); }},
        {BiggerUp,         BiggerUp,         Press,   BiggerDown,     kPressMilliseconds, false, {},                            [this] { Resize(MakeBigger); }},
        {SmallerUp,        SmallerUp,        Press,   SmallerDown,    kPressMilliseconds, false, {},                            [this] { Resize(MakeSmaller); }},
        {ResizeArtPicture, ResizeArtPicture, None,    kNone,          kNoWait,            false, [this] { return !m_moved; },  [this] { CropAtCursor(); }},
        host.AssistantRow(),
        host.BackRow(),
        host.NextRow(),
    };
    // clang-format on
}

void CropPage::Enter()
{
    m_pan = {};
    m_grab.reset();
    LoadPictures();
    CentrePicture(m_host.Screen(), ResizeArtPicture);
    CentreCrop(m_host.Screen(), m_host.Wizard().design.crop, CropSize(m_host.Wizard()));
    KeepPictureSize();
}

void CropPage::Tick() { PlacePicture(); }

// The held arrows or button move the crop frame; a drag that started in it moves the picture.
void CropPage::Track()
{
    if (m_grab) {
        if (!m_host.Input().leftButtonDown)
            m_grab.reset();
        else if (DragPicture())
            m_host.Refresh();
        return;
    }
    // The button still held after a double click fitted the picture.
    if (m_moved && m_host.Input().leftButtonDown)
        return;
    if (TrackCrop(m_host.Screen(), m_host.Input(), m_host.Wizard().design.crop, CropSize(m_host.Wizard())))
        m_host.Refresh();
}

bool CropPage::KeyReleased(int key)
{
    const platform::InputState& input = m_host.Input();
    const screen::Screen& screen = m_host.Screen();
    // The keys zoom about the pointer over the picture, else about the crop frame's centre.
    Point about{input.cursorX, input.cursorY};
    if (!screen.HitElementAt(ResizeArtPicture, about)) {
        const Point corner = screen.ElementPos(ResizeArtPicture);
        const Point crop = m_host.Wizard().design.crop;
        const Size size = CropSize(m_host.Wizard());
        about = {corner.x + crop.x + size.width / 2, corner.y + crop.y + size.height / 2};
    }
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: Zoom(about, 1); return true;
    case Qt::Key_Minus: Zoom(about, -1); return true;
    case Qt::Key_T: Turn(); return true;
    case Qt::Key_M: Mirror(); return true;
    default: return false;
    }
}

void CropPage::ButtonPressed(Point at)
{
    m_moved = false;
    m_grab.reset();
    const screen::Screen& screen = m_host.Screen();
    const Point corner = screen.ElementPos(ResizeArtPicture);
    const Point crop = m_host.Wizard().design.crop;
    if (screen.IsElementVisible(ResizeArtPicture)
        && Inside(at, {corner.x + crop.x, corner.y + crop.y}, CropSize(m_host.Wizard())))
        m_grab = Grab{at, crop, m_pan};
}

void CropPage::Wheel(Point at, int notches) { Zoom(at, notches); }

void CropPage::DoubleClicked(Point at)
{
    if (!m_host.Screen().HitElementAt(ResizeArtPicture, at))
        return;
    m_grab.reset();
    m_moved = true;
    Resize(AutoResize);
}

// The crop frame and the working picture, laid as the painting says and fitted so that it
// just covers the crop.
void CropPage::LoadPictures()
{
    screen::Screen& screen = m_host.Screen();
    WizardState& wizard = m_host.Wizard();
    const WizardSession& session = m_host.Session();
    // Another picture starts as it comes.
    if (session.sourcePicture != m_laidPicture) {
        wizard.design.orientation = {};
        m_laidPicture = session.sourcePicture;
    }
    if (render::CD3DGraphics* renderer = m_host.Display().Renderer())
        render::ResetModel(*renderer);
    screen.LoadElement(CropFrame, InProgramFolder(wizard, wizard.design.style.name + "\\CutOut.bmp"),
                       screen::kCropFrameLoadPosition);
    screen.LoadElement(ResizeArtPicture, session.workingPicture, screen::kPictureLoadPosition);
    // The Autoresize fit from the start: merely fitted, a large photo showed the crop as a small
    // patch of its centre.
    AutoResize(screen, session.workingPicture, wizard.design.crop, CropSize(wizard), wizard.design.orientation);
}

void CropPage::Resize(const Operation& operation)
{
    WizardState& wizard = m_host.Wizard();
    operation(m_host.Screen(), m_host.Session().workingPicture, wizard.design.crop, CropSize(wizard),
              wizard.design.orientation);
    m_pan = {};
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

void CropPage::PlacePicture()
{
    screen::Screen& screen = m_host.Screen();
    const Point centred = painting::CentredPosition(screen.ElementSize(ResizeArtPicture));
    screen.SetElementPos(ResizeArtPicture, {centred.x + m_pan.x, centred.y + m_pan.y});
    screen.Element(ResizeArtPicture).clip = kPictureAreaClip;
    PlaceCropFrame(screen, m_host.Wizard().design.crop);
}

// The picture follows the cursor under the crop frame, which stays; it stops where its edge
// reaches the frame. True when the crop moved.
bool CropPage::DragPicture()
{
    const platform::InputState& input = m_host.Input();
    Point& crop = m_host.Wizard().design.crop;
    const Point wanted{m_grab->crop.x - (input.cursorX - m_grab->at.x), m_grab->crop.y - (input.cursorY - m_grab->at.y)};
    const Point clamped =
        painting::ClampCrop(wanted, m_host.Screen().ElementSize(ResizeArtPicture), CropSize(m_host.Wizard()));
    if (clamped == crop)
        return false;
    m_pan = {m_grab->pan.x + m_grab->crop.x - clamped.x, m_grab->pan.y + m_grab->crop.y - clamped.y};
    crop = clamped;
    m_moved = true;
    PlacePicture();
    return true;
}

// Make Bigger's and Make Smaller's steps, one a notch, with the picture's point under `about`
// kept there as far as the crop frame, which stays, remains on the picture. Smaller than
// the crop turns into Autoresize, as Make Smaller does.
void CropPage::Zoom(Point about, int notches)
{
    screen::Screen& screen = m_host.Screen();
    painting::PaintingSpec& design = m_host.Wizard().design;
    const Size crop = CropSize(m_host.Wizard());
    for (; notches != 0; notches += notches > 0 ? -1 : 1) {
        const Size size = screen.ElementSize(ResizeArtPicture);
        if (size.width <= 0 || size.height <= 0)
            return;
        const std::optional<Size> next = notches > 0 ? painting::BiggerSize(size) : painting::SmallerSize(size, crop);
        if (!next) {
            if (notches < 0)
                Resize(MakeSmaller);
            break;
        }
        const Point corner = screen.ElementPos(ResizeArtPicture);
        const Point frame{corner.x + design.crop.x, corner.y + design.crop.y};
        ShowPictureAt(screen, m_host.Session().workingPicture, *next, design.orientation);
        const Point wanted{about.x - (about.x - corner.x) * next->width / size.width,
                           about.y - (about.y - corner.y) * next->height / size.height};
        const Point placed{std::clamp(wanted.x, frame.x + crop.width - next->width, frame.x),
                           std::clamp(wanted.y, frame.y + crop.height - next->height, frame.y)};
        const Point centred = painting::CentredPosition(*next);
        m_pan = {placed.x - centred.x, placed.y - centred.y};
        design.crop = {frame.x - placed.x, frame.y - placed.y};
    }
    PlacePicture();
    KeepPictureSize();
    m_host.Refresh();
}

// A quarter turn clockwise as the user sees the picture; it is fitted afresh, as its sides
// have changed places.
void CropPage::Turn()
{
    painting::Orientation& orientation = m_host.Wizard().design.orientation;
    orientation.turn = painting::TurnedClockwise(orientation.turn, orientation.mirror);
    SetStatusNote(OrientationNote(orientation));
    Resize(AutoResize);
}

// Left to right at the same size; the crop frame stays over the mirror of what it showed.
void CropPage::Mirror()
{
    screen::Screen& screen = m_host.Screen();
    painting::PaintingSpec& design = m_host.Wizard().design;
    design.orientation.mirror = !design.orientation.mirror;
    const Size size = screen.ElementSize(ResizeArtPicture);
    ShowPictureAt(screen, m_host.Session().workingPicture, size, design.orientation);
    const Point mirrored = painting::MirroredCrop(design.crop, size, CropSize(m_host.Wizard()));
    m_pan.x += design.crop.x - mirrored.x;
    design.crop = mirrored;
    SetStatusNote(OrientationNote(design.orientation));
    PlacePicture();
    m_host.Refresh();
}

}  // namespace app
