#include "app/CEaselwrightDlg.h"

#include "app/Readme.h"
#include "app/CQuitProgram.h"
#include "app/InputRouting.h"
#include "app/WindowSize.h"
#include "app/PictureIntake.h"
#include "app/PreferencesDlg.h"
#include "app/pages/Pages.h"
#include "app/pages/PicturePage.h"
#include "foundation/RunLog.h"
#include "platform/resources/Resources.h"
#include "platform/system/Clock.h"
#include "render/CD3DGraphics.h"
#include "sound/PlaySound.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

namespace {

using enum screen::ElementId;
using screen::ElementId;

constexpr int kWindowIcon = 128;
constexpr int kClickSlot = 1;
constexpr int kExitMilliseconds = 500;

}  // namespace

CEaselwrightDlg::CEaselwrightDlg(const app::ProgramFolder& folder, QWidget* parent)
    : QDialog(parent)
{
    m_wizard.programFolder = folder.path;
    m_wizard.codecLibrary = folder.codecLibrary;
    setWindowTitle("Pictoria");
    // The screen scales to any size; below half its own it would be unreadable.
    setMinimumSize(kClientWidth / 2, kClientHeight / 2);
    setSizeGripEnabled(false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    RestoreWindowSize();
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    OnInitDialog();
}

CEaselwrightDlg::~CEaselwrightDlg()
{
    m_timer.stop();
    m_screen.ReleaseScreen();
    m_display.Close();
    m_sound.reset();
}

// --- Opening -----------------------------------------------------------------------------

void CEaselwrightDlg::OnInitDialog()
{
    m_busy = true;
    const QImage icon = platform::ResourceImage(kWindowIcon);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    m_screen.SetInterfaceFont(screen::CreateInterfaceFont());
    for (int index = 0; index < app::kStepCount; ++index) {
        m_pages[index] = app::MakePage(static_cast<app::Step>(index), *this);
        const app::PageLayout& layout = m_pages[index]->Layout();
        m_stepElements.insert(layout.shown.begin(), layout.shown.end());
        m_stepElements.insert(layout.easel);
    }
    // The style arrows' lit images are shown under the pointer, not by a page: one lit when
    // Enter left step 1 would stay on the next step, drawn and dead.
    m_stepElements.insert({StyleLeftLit, StyleRightLit});
    m_step = app::kFirstStep;
    m_tips.ReadSetting();
    app::StartSession(m_wizard, m_session);
    m_lastAppliedStep = app::kFirstStep;

    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &CEaselwrightDlg::Tick);
    m_timer.start();
    m_busy = false;
}

// --- Ticks -------------------------------------------------------------------------------

void CEaselwrightDlg::Tick()
{
    if (!m_displayReady) {
        FirstTick();
        return;
    }
    OrdinaryTick();
}

void CEaselwrightDlg::FirstTick()
{
    m_screen.ResetElements();
    m_display.Open(this, kClientWidth, kClientHeight);
    m_displayReady = true;
    m_sound = std::make_unique<sound::DXSound>(this, sound::ProgramModule());

    // A black frame first, while the artwork loads.
    m_screen.SetStatusText(PageOf(m_step).Title());
    ClearAndPresent();
    m_sound->LoadSound(kClickSlot, "Click", sound::ProgramModule());

    m_screen.PlaceLayoutRectangles();
    if (m_screen.BackBuffer())
        m_screen.LayOutScreen();
    m_screen.Show(ElementId::AboutUp);

    OrdinaryTick();

    m_wizard.design.viewAngles = painting::kDefaultPainting.viewAngles;
    Refresh();

    if (render::CD3DGraphics* renderer = m_display.Renderer())
        render::SetModelFolder(*renderer, m_wizard.programFolder);
    app::LoadDefaultPicture(m_screen, m_wizard, m_session);
    // After this tick, so their dialogs do not open inside it.
    if (!m_startPictures.empty())
        QTimer::singleShot(0, this, [this] {
            app::OpenPictures(std::exchange(m_startPictures, {}), *this,
                              static_cast<app::PicturePage&>(PageOf(app::Step::Picture)));
        });
}

void CEaselwrightDlg::OrdinaryTick()
{
    PageOf(m_step).Track();
    ApplyStep();
    m_tips.Animate(m_step == app::Step::Start);
    if (!m_busy)
        DrawAndPresent();
}

// --- Applying a step and going to one ------------------------------------------------------

// Work marked "on entry" runs only when the step differs from the last one applied.
void CEaselwrightDlg::ApplyStep()
{
    app::WizardPage& page = PageOf(m_step);
    const bool entered = m_step != m_lastAppliedStep;

    if (entered) {
        for (ElementId id : m_stepElements)
            m_screen.Hide(id);
        PageOf(m_lastAppliedStep).Leave();
        page.ClearStatusNote();
        m_screen.SetCaptions({});
    }
    const bool noAssistant = m_step == app::Step::Start && !m_tips.Enabled();
    m_screen.SetStatusText(noAssistant ? app::kStartTitleWithoutAssistant : page.StatusText());
    for (ElementId id : page.Layout().shown)
        m_screen.Show(id);
    if (entered)
        page.Enter();
    page.Tick();

    m_tips.SetTip(page.Layout().tip);
    m_screen.Show(page.Layout().easel);
    m_lastAppliedStep = m_step;
}

void CEaselwrightDlg::GoToStep(app::Step step, const char* logLine)
{
    foundation::WriteLog(logLine);
    m_tips.Restart();
    m_step = step;
    Refresh();
}

void CEaselwrightDlg::GoToStep(app::Step step) { GoToStep(step, PageOf(step).LogLine().c_str()); }

// --- Mouse release -------------------------------------------------------------------------

// Exit and the tip box first, then the first of the page's rows that the release presses.
void CEaselwrightDlg::OnLeftButtonUp()
{
    if (app::PressedOn(m_screen, Exit, m_pressedAt))
        OnExitReleased();  // the close request is posted; the release goes on
    if (m_tips.BoxOpen()) {
        if (app::PressedOn(m_screen, TipBoxOk, m_pressedAt))
            OnTipBoxOk();
        return;
    }
    if (const app::ReleaseRow* row = app::RowForRelease(PageOf(m_step).ReleaseRows(), m_screen, m_input, m_pressedAt))
        Run(*row);
}

void CEaselwrightDlg::Run(const app::ReleaseRow& row)
{
    using app::Feedback;
    switch (row.feedback) {
    case Feedback::None: break;
    case Feedback::Click:
        PlayClick();
        Wait(row.wait);
        break;
    case Feedback::Press:
        Press(row.hit, row.pressed, row.wait);
        m_screen.Hide(row.pressed);
        break;
    case Feedback::Hold: Press(row.hit, row.pressed, row.wait); break;
    }
    row.action();
}

void CEaselwrightDlg::OnExitReleased()
{
    foundation::WriteLog("Exit selected by user.");
    PlayClick();
    Wait(kExitMilliseconds);
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void CEaselwrightDlg::OnTipBoxOk()
{
    m_tips.PressOk();
    PlayClick();
    DrawAndPresent();
    Wait(app::kPressMilliseconds);
    ApplyStep();
    m_tips.HideBox();
    DrawAndPresent();
}

// --- The rows every page after the start screen shares -----------------------------------

app::ReleaseRow CEaselwrightDlg::AssistantRow()
{
    constexpr ElementId kNone = Exit;  // no pressed image
    return {screen::kFirstAssistantFrame, screen::kLastAssistantFrame, app::Feedback::None, kNone, 0, false,
            [this] { return !m_tips.Seen(); }, [this] { OnAssistant(); }};
}

app::ReleaseRow CEaselwrightDlg::BackRow()
{
    return {BackUp, BackUp, app::Feedback::Press, BackDown, app::kPressMilliseconds, false, {},
            [this] { GoToStep(app::PreviousStep(m_step)); }};
}

app::ReleaseRow CEaselwrightDlg::NextRow()
{
    return {NextUp, NextUp, app::Feedback::Press, NextDown, app::kPressMilliseconds, true, {},
            [this] { GoToStep(app::NextStep(m_step)); }};
}

void CEaselwrightDlg::OnAssistant()
{
    m_tips.MarkSeen();
    if (m_tips.Enabled() && m_step == app::Step::Save)
        sound::PlaySound("Finished", sound::PlayMode::Async);
    m_tips.OpenBox();
    Refresh();
}

// --- Feedback and drawing ----------------------------------------------------------------

void CEaselwrightDlg::Press(ElementId up, ElementId down, int waitMilliseconds)
{
    PlayClick();
    m_screen.Hide(up);
    m_screen.Show(down);
    DrawAndPresent();
    if (waitMilliseconds > 0)
        Wait(waitMilliseconds);
}

// The click restarts from its start when buttons are pressed in quick succession.
void CEaselwrightDlg::PlayClick()
{
    if (m_sound)
        m_sound->PlaySlot(kClickSlot);
}

void CEaselwrightDlg::Wait(int milliseconds) { platform::Sleep(milliseconds); }

int CEaselwrightDlg::RunDialog(QDialog& dialog) { return m_dialogRunner ? m_dialogRunner(dialog) : dialog.exec(); }

void CEaselwrightDlg::Refresh()
{
    ApplyStep();
    DrawAndPresent();
}

void CEaselwrightDlg::ClearAndPresent()
{
    if (!m_screen.BackBuffer()) {
        repaint();
        return;
    }
    m_screen.ClearBackBuffer();
    m_screen.PresentScreen();
}

// Only a frame that differs from the one shown is composed and presented: an idle wizard
// leaves the processor and the display alone.
void CEaselwrightDlg::DrawAndPresent()
{
    if (!m_screen.BackBuffer()) {
        repaint();
        return;
    }
    if (m_screen.DrawChangedScreen())
        m_screen.PresentScreen();
}

// The screen is drawn first: while busy the timer draws nothing, and a window moved over
// this one shows what was presented last, which after a save is the last captured view.
void CEaselwrightDlg::WhileBusy(const std::function<void()>& work)
{
    DrawAndPresent();
    m_busy = true;
    work();
    m_busy = false;
    m_screen.Invalidate();  // the save captures in the back buffer
}

void CEaselwrightDlg::paintEvent(QPaintEvent*)
{
    // Plain stand-in for the composed screen: the visible elements as labelled boxes.
    using screen::kPictureAreaOrigin;
    using screen::kPictureAreaSize;
    using screen::kStatusRect;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(20, 24, 32));
    painter.fillRect(
        QRect(kPictureAreaOrigin.x, kPictureAreaOrigin.y, kPictureAreaSize.width + 1, kPictureAreaSize.height + 1),
        QColor(40, 44, 56));
    for (const screen::LayoutRow& row : screen::LayoutTable()) {
        if (!m_screen.IsElementVisible(row.id) || screen::IsAssistantFrame(row.id))
            continue;
        const screen::ScreenElement& e = m_screen.Element(row.id);
        QRect box(e.x, e.y, e.width, e.height);
        painter.fillRect(box, QColor(0, 80, 143));
        painter.setPen(Qt::white);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        if (row.label)
            painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, row.label);
    }
    painter.setPen(Qt::white);
    painter.drawText(QRect(kStatusRect.left, kStatusRect.top, kStatusRect.right - kStatusRect.left,
                           kStatusRect.bottom - kStatusRect.top),
                     Qt::AlignHCenter | Qt::TextWordWrap, QString::fromStdString(m_screen.StatusText()));
}

// --- Input -------------------------------------------------------------------------------

void CEaselwrightDlg::TakeCursor(const QSinglePointEvent& event)
{
    const screen::Point at = app::ToScreenPoint(*this, event.position());
    m_input.cursorX = at.x;
    m_input.cursorY = at.y;
}

void CEaselwrightDlg::mousePressEvent(QMouseEvent* event)
{
    TakeCursor(*event);
    if (event->button() == Qt::LeftButton) {
        m_input.leftButtonDown = true;
        m_dragX = m_input.cursorX;
        m_pressedAt = {m_input.cursorX, m_input.cursorY};
        if (!m_busy && !m_tips.BoxOpen())
            PageOf(m_step).ButtonPressed(m_pressedAt);
    }
    if (event->button() == Qt::RightButton && m_step == app::Step::Picture && !m_busy
        && app::PressedOn(m_screen, LoadPictureUp, {m_input.cursorX, m_input.cursorY}))
        app::OfferRecentPictures(*this, static_cast<app::PicturePage&>(PageOf(app::Step::Picture)),
                                 event->globalPosition().toPoint());
}

void CEaselwrightDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton && !m_busy && !m_tips.BoxOpen())
        PageOf(m_step).DoubleClicked(m_pressedAt);
}

void CEaselwrightDlg::wheelEvent(QWheelEvent* event)
{
    TakeCursor(*event);
    // A notch is 120 eighths of a degree; finer wheels add up until they make one.
    m_wheelEighths += event->angleDelta().y();
    const int notches = m_wheelEighths / 120;
    m_wheelEighths -= notches * 120;
    if (notches != 0 && !m_busy && !m_tips.BoxOpen())
        PageOf(m_step).Wheel({m_input.cursorX, m_input.cursorY}, notches);
}

void CEaselwrightDlg::mouseMoveEvent(QMouseEvent* event)
{
    TakeCursor(*event);
    if (m_input.leftButtonDown && !m_busy)
        m_dragX += PageOf(m_step).HorizontalDrag(m_input.cursorX - m_dragX);
}

void CEaselwrightDlg::mouseReleaseEvent(QMouseEvent* event)
{
    TakeCursor(*event);
    if (event->button() != Qt::LeftButton)
        return;
    m_input.leftButtonDown = false;
    OnLeftButtonUp();
}

// --- Pictures dropped or pasted --------------------------------------------------------------

bool CEaselwrightDlg::TakesPictures() const
{
    return app::TakesDroppedPicture(m_step) && !m_busy && !m_tips.BoxOpen();
}

void CEaselwrightDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (TakesPictures())
        event->acceptProposedAction();
}

void CEaselwrightDlg::dropEvent(QDropEvent* event)
{
    if (!TakesPictures() || !event->mimeData())
        return;
    event->acceptProposedAction();
    app::TakePicture(*event->mimeData(), app::Intake::Dropped, m_step, *this,
                     static_cast<app::PicturePage&>(PageOf(app::Step::Picture)), PageOf(app::Step::Crop));
}

void CEaselwrightDlg::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+V pastes in the picture and crop steps, and flips the tips nowhere.
    if (event->matches(QKeySequence::Paste)) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data && TakesPictures() && app::TakesPastedPicture(m_step))
            app::TakePicture(*data, app::Intake::Pasted, m_step, *this,
                             static_cast<app::PicturePage&>(PageOf(app::Step::Picture)), PageOf(app::Step::Crop));
        return;
    }
    if (app::IsPreferencesKey(*event)) {
        if (!m_busy && !m_tips.BoxOpen())
            app::OpenPreferences(*this, m_step == app::Step::Start);
        return;
    }
    if (!event->isAutoRepeat() && !app::IsSystemKey(*event))
        m_input.keysDown.insert(event->key());
    if (event->key() == Qt::Key_F1)
        OpenHelpReadme(ProgramFolder(), this);
    else if (event->key() == Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

void CEaselwrightDlg::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat sends releases too; only the real one counts.
    if (event->isAutoRepeat() || app::IsSystemKey(*event))
        return;
    // A key pressed in another window (Return on a message box that closed on the press)
    // releases here; that was no key press of the wizard's.
    const bool pressedHere = m_input.keysDown.erase(event->key()) != 0;
    if (!pressedHere)
        return;
    // Enter, Backspace and the style arrows press the step's buttons with the feedback a
    // click gives.
    if (!m_tips.BoxOpen()) {
        if (const app::ReleaseRow* row = app::RowForKey(PageOf(m_step).ReleaseRows(), event->key())) {
            Run(*row);
            return;
        }
    }
    if (PageOf(m_step).KeyReleased(event->key()))
        return;
    if (app::IsTipsKey(event->key()))
        m_tips.Toggle();
}

// Keys and the button released while another window had the input never reach this one:
// what was held is forgotten when the window loses it.
void CEaselwrightDlg::ForgetHeldInput()
{
    m_input.keysDown.clear();
    m_input.leftButtonDown = false;
}

void CEaselwrightDlg::focusOutEvent(QFocusEvent* event)
{
    ForgetHeldInput();
    QDialog::focusOutEvent(event);
}

void CEaselwrightDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        ForgetHeldInput();
    QDialog::changeEvent(event);
}

// Outside the window the cursor is over no element.
void CEaselwrightDlg::leaveEvent(QEvent* event)
{
    m_input.cursorX = -1;
    m_input.cursorY = -1;
    QDialog::leaveEvent(event);
}

// --- Size --------------------------------------------------------------------------------

// The screen is composed at the whole factor that covers the size it is shown at.
void CEaselwrightDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_display.SetFrameFactor(app::WindowFit(*this).factor);
    if (m_displayReady && !m_busy)
        DrawAndPresent();
}

void CEaselwrightDlg::RestoreWindowSize()
{
    const app::WindowSize size = app::ReadWindowSize();
    QSize wanted(std::max(size.width, minimumWidth()), std::max(size.height, minimumHeight()));
    // A size remembered from a larger screen is cut to this one's.
    if (const QScreen* shown = screen())
        wanted = wanted.boundedTo(shown->availableSize()).expandedTo(minimumSize());
    resize(wanted);
    if (size.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void CEaselwrightDlg::done(int result)
{
    const QSize normal = isMaximized() ? normalGeometry().size() : size();
    app::WriteWindowSize({normal.width(), normal.height(), isMaximized()});
    QDialog::done(result);
}

// --- Closing -----------------------------------------------------------------------------

bool CEaselwrightDlg::ConfirmClose()
{
    if (m_session.nothingUnsaved)
        return true;
    bool exit = false;
    WhileBusy([&] {
        if (m_exitConfirmation) {
            exit = m_exitConfirmation(this);
            return;
        }
        CQuitProgram confirmation(this);
        exit = RunDialog(confirmation) == QDialog::Accepted;
    });
    return exit;
}

void CEaselwrightDlg::closeEvent(QCloseEvent* event)
{
    if (!ConfirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    done(QDialog::Rejected);
}

void CEaselwrightDlg::reject()
{
    // Escape acts as the window's Close command.
    if (ConfirmClose())
        done(QDialog::Rejected);
}

#include "moc_CEaselwrightDlg.cpp"
