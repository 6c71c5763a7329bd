#include "app/CEaselwrightDlg.h"

#include "app/CEaselwright.h"
#include "app/CQuitProgram.h"
#include "app/pages/CatalogPage.h"
#include "app/pages/Pages.h"
#include "app/pages/PicturePage.h"
#include "foundation/RunLog.h"
#include "game/Prefixes.h"
#include "platform/resources/Resources.h"
#include "platform/settings/GameSettings.h"
#include "platform/settings/Settings.h"
#include "platform/system/Clock.h"
#include "render/CD3DGraphics.h"
#include "sound/PlaySound.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

using enum screen::ElementId;
using screen::ElementId;

constexpr int kWindowIcon = 128;
constexpr int kClickSlot = 1;
constexpr int kExitMilliseconds = 500;
// Any key but the ones with a job hides the assistant; the user has to know how he comes back.
constexpr const char* kTipKeyHint = " (Space hides me; press it again to bring me back.)";

// Every element a step shows, the crop frame among them. The arrows' lit images are not
// here: a lit arrow outlives its step as it always has.
constexpr ElementId kHiddenOnStepChange[] = {
    StartUp,      AboutUp,          BackUp,     LoadPictureUp, CentreWell,   StyleLeft,        StyleRight,
    StylePreview, SelectArtPicture, EaselStart, EaselChoose,   EaselResize,  EaselFinish,      LeftWell,
    MiddleWell,   RightWell,        BiggerUp,   SmallerUp,     AutoresizeUp, ResizeArtPicture, CropFrame,
    CatalogUp,    SaveUp,           ColorUp,    TextureUp,     NextUp};

// Keys that never reached the window on the original desktop: modifiers alone, the menu
// keys, and every key while Alt is held (Alt+F4 among them).
bool IsSystemKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Menu:
    case Qt::Key_F10: return true;
    default: return event.modifiers().testFlag(Qt::AltModifier);
    }
}

bool IsForwardKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Keys with a job where they are pressed: Escape closes the window, F1 opens the readme,
// Enter and Backspace press the step's buttons and the arrows move the crop frame. Flipping
// the tips as well would make the assistant flicker while the user works.
bool HasJob(int key, const app::WizardPage& page)
{
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_F1:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace: return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return page.UsesArrowKeys();
    default: return false;
    }
}

}  // namespace

CEaselwrightDlg::CEaselwrightDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Pictoria");
    setFixedSize(kClientWidth, kClientHeight);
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

    m_wizard.programFolder = QDir::currentPath().toStdString();
    m_screen.SetInterfaceFont(screen::CreateInterfaceFont());
    for (int index = 0; index < app::kStepCount; ++index)
        m_pages[index] = app::MakePage(static_cast<app::Step>(index), *this);
    m_step = app::kFirstStep;
    m_assistant = {};
    m_tipSeen = false;
    m_tipBoxOpen = false;

    app::SetDefaultCatalog(m_wizard.catalog);
    m_session.nothingUnsaved = false;

    ReadSettings();
    painting::FillColourTable(m_session.colours);
    painting::ScanStyles(m_wizard.programFolder, m_session.styles);
    const painting::StyleList& styles = m_session.styles;
    const std::string style = styles.entries.empty() ? std::string() : styles.entries[0].name;
    painting::ApplyStyle(m_wizard.style, m_wizard.programFolder, style);
    m_session.colourIndex = m_wizard.style.colourIndex;
    painting::ScanTextures(m_wizard.programFolder, m_session.textures);
    m_session.textureIndex = 0;

    m_wizard.saveConfirmed = false;
    m_lastAppliedStep = app::kFirstStep;

    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &CEaselwrightDlg::Tick);
    m_timer.start();
    m_busy = false;
}

void CEaselwrightDlg::ReadSettings()
{
    m_session.lastPictureFolder = platform::GetProfileString("Art", "SourcePath", "*");
    m_tipsEnabled = platform::GetProfileString("Gilo Tips", "Enabled", "Yes") == "Yes";
    m_session.gameFolder = platform::ReadMachineValue("Software\\Torva\\The Nimos", "NIMOS_DATA");
    m_session.game = game::FindGame(platform::ReadGameSettings(), game::PlacesFromEnvironment());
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
    m_screen.SetStatusText(PageOf(m_step).Layout().title);
    ClearAndPresent();
    m_sound->LoadSound(kClickSlot, "Click", sound::ProgramModule());

    m_screen.PlaceLayoutRectangles();
    if (m_screen.BackBuffer())
        m_screen.LayOutScreen();
    m_screen.Show(ElementId::AboutUp);

    OrdinaryTick();

    m_wizard.viewAngles = painting::kDefaultPainting.viewAngles;
    Refresh();

    if (render::CD3DGraphics* renderer = m_display.Renderer())
        render::SetModelFolder(*renderer, m_wizard.programFolder);
    app::LoadDefaultPicture(m_screen, m_wizard, m_session);
}

void CEaselwrightDlg::OrdinaryTick()
{
    PageOf(m_step).Track();
    ApplyStep();
    AnimateAssistant();
    if (!m_busy)
        DrawAndPresent();
}

void CEaselwrightDlg::AnimateAssistant()
{
    auto hideAll = [this] {
        for (int id = screen::Index(screen::kFirstAssistantFrame); id <= screen::Index(screen::kLastAssistantFrame);
             ++id)
            m_screen.Hide(screen::IdAt(id));
    };
    if (!m_tipsEnabled) {
        hideAll();
        return;
    }
    const bool startScreen = m_step == app::Step::Start;
    if (std::optional<ElementId> frame = app::AdvanceAssistant(m_assistant, startScreen, m_tipSeen)) {
        hideAll();
        m_screen.Show(*frame);
    }
}

// --- Applying a step and going to one ------------------------------------------------------

// Work marked "on entry" runs only when the step differs from the last one applied.
void CEaselwrightDlg::ApplyStep()
{
    app::WizardPage& page = PageOf(m_step);
    const bool entered = m_step != m_lastAppliedStep;

    if (entered) {
        for (ElementId id : kHiddenOnStepChange)
            m_screen.Hide(id);
        PageOf(m_lastAppliedStep).Leave();
        page.ClearStatusNote();
    }
    m_screen.SetStatusText(page.StatusText());
    for (ElementId id : page.Layout().shown)
        m_screen.Show(id);
    if (entered)
        page.Enter();
    page.Tick();

    m_tipText = page.Layout().tip;
    m_screen.Show(page.Layout().easel);
    m_lastAppliedStep = m_step;
}

// The assistant starts his sequence anew and waits for the tip to be asked again.
void CEaselwrightDlg::RestartAssistant()
{
    m_tipSeen = false;
    m_assistant.frame = app::kEndSequence;
}

void CEaselwrightDlg::GoToStep(app::Step step, const char* logLine)
{
    foundation::WriteLog(logLine);
    RestartAssistant();
    m_step = step;
    Refresh();
}

void CEaselwrightDlg::GoToStep(app::Step step) { GoToStep(step, PageOf(step).Layout().logLine); }

// --- Mouse release -------------------------------------------------------------------------

// Exit and the tip box first, then the first of the page's rows whose element is hit. Hit
// tests ignore visibility and several buttons share one rectangle (Start, Next and Save;
// About and Back; Load Picture, Color and Catalog Info; Autoresize and Texture): only the
// current page's rows are tried, in its order.
void CEaselwrightDlg::OnLeftButtonUp()
{
    if (m_screen.HitElement(Exit))
        OnExitReleased();  // the close request is posted; the release goes on
    if (m_tipBoxOpen) {
        if (m_screen.HitElement(TipBoxOk))
            OnTipBoxOk();
        return;
    }
    for (const app::ReleaseRow& row : PageOf(m_step).ReleaseRows()) {
        if (Matches(row)) {
            Run(row);
            return;
        }
    }
}

bool CEaselwrightDlg::Matches(const app::ReleaseRow& row) const
{
    bool hit = row.upArrowToo && m_input.IsKeyDown(Qt::Key_Up);
    for (int id = screen::Index(row.hit); id <= screen::Index(row.lastHit) && !hit; ++id)
        hit = m_screen.HitElement(screen::IdAt(id));
    return hit && (!row.when || row.when());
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

// Enter presses the step's forward button (Start, Next or Save: the row the held Up arrow
// also triggers) and Backspace presses Back, with the feedback a click gives.
void CEaselwrightDlg::PressButtonForKey(int key)
{
    if (m_tipBoxOpen)
        return;
    for (const app::ReleaseRow& row : PageOf(m_step).ReleaseRows()) {
        const bool forward = IsForwardKey(key) && row.upArrowToo;
        const bool back = key == Qt::Key_Backspace && row.hit == BackUp;
        if ((forward || back) && (!row.when || row.when())) {
            Run(row);
            return;
        }
    }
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
    foundation::WriteLog("Gilo Tip Box OK selected by user.");
    m_screen.Show(TipBoxOk);
    m_tipBoxOpen = false;
    m_tipSeen = true;
    PlayClick();
    DrawAndPresent();
    Wait(app::kPressMilliseconds);
    ApplyStep();
    m_screen.Hide(TipBoxOk);
    m_screen.Hide(TipBox);
    DrawAndPresent();
}

// --- The rows every page after the start screen shares -----------------------------------

app::ReleaseRow CEaselwrightDlg::AssistantRow()
{
    constexpr ElementId kNone = Exit;  // no pressed image
    return {screen::kFirstAssistantFrame, screen::kLastAssistantFrame, app::Feedback::None, kNone, 0, false,
            [this] { return !m_tipSeen; }, [this] { OnAssistant(); }};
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
    m_tipSeen = true;
    if (m_tipsEnabled && m_step == app::Step::Save)
        sound::PlaySound("Finished", sound::PlayMode::Async);
    OpenTipBox();
    Refresh();
}

// The tip box, centred in the picture area, with the step's tip written on it.
void CEaselwrightDlg::OpenTipBox()
{
    constexpr screen::Rect kTipTextRect{106, 25, 398, 138};
    constexpr screen::Point kOkOffset{155, 150};  // from the tip box's corner
    m_screen.LoadElement(TipBox, "GILOTIPBOX", screen::kTipBoxLoadPosition);
    m_screen.LoadElement(TipBoxOk, "GILOTIPBOXOK", screen::kTipBoxLoadPosition);
    m_screen.Hide(TipBoxOk);
    m_tipBoxOpen = true;
    m_screen.Show(TipBox);
    foundation::WriteLogValue("Displaying Gilo Tip:", m_tipText.c_str());
    m_screen.DrawElementText(TipBox, m_tipText + kTipKeyHint, kTipTextRect);

    const app::Point box = painting::CentredPosition(m_screen.ElementSize(TipBox));
    m_screen.SetElementPos(TipBox, box);
    m_screen.SetElementPos(TipBoxOk, {box.x + kOkOffset.x, box.y + kOkOffset.y});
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

void CEaselwrightDlg::DrawAndPresent()
{
    if (!m_screen.BackBuffer()) {
        repaint();
        return;
    }
    m_screen.DrawScreen();
    m_screen.PresentScreen();
}

void CEaselwrightDlg::WhileBusy(const std::function<void()>& work)
{
    m_busy = true;
    work();
    m_busy = false;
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

void CEaselwrightDlg::mousePressEvent(QMouseEvent* event)
{
    m_input.cursorX = event->position().toPoint().x();
    m_input.cursorY = event->position().toPoint().y();
    if (event->button() == Qt::LeftButton) {
        m_input.leftButtonDown = true;
        m_dragX = m_input.cursorX;
    }
}

void CEaselwrightDlg::mouseMoveEvent(QMouseEvent* event)
{
    m_input.cursorX = event->position().toPoint().x();
    m_input.cursorY = event->position().toPoint().y();
    if (m_input.leftButtonDown && !m_busy)
        m_dragX += PageOf(m_step).HorizontalDrag(m_input.cursorX - m_dragX);
}

void CEaselwrightDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_input.cursorX = event->position().toPoint().x();
    m_input.cursorY = event->position().toPoint().y();
    if (event->button() != Qt::LeftButton)
        return;
    m_input.leftButtonDown = false;
    OnLeftButtonUp();
}

// --- Pictures dropped or pasted --------------------------------------------------------------

bool CEaselwrightDlg::TakesPictures() const
{
    const bool step = m_step == app::Step::Style || m_step == app::Step::Picture || m_step == app::Step::Crop;
    return step && !m_busy && !m_tipBoxOpen;
}

// Loaded as the Load button loads a chosen file; the style step moves on to the picture step
// first, the crop step starts again with the new picture.
void CEaselwrightDlg::TakePicture(const QMimeData& data)
{
    if (m_step == app::Step::Style)
        GoToStep(app::Step::Picture);
    auto& picturePage = static_cast<app::PicturePage&>(PageOf(app::Step::Picture));
    if (picturePage.LoadFrom(data) && m_step == app::Step::Crop) {
        PageOf(m_step).Enter();
        Refresh();
    }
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
    TakePicture(*event->mimeData());
}

void CEaselwrightDlg::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+V pastes in the picture and crop steps, and flips the tips nowhere.
    if (event->matches(QKeySequence::Paste)) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data && TakesPictures() && m_step != app::Step::Style)
            TakePicture(*data);
        return;
    }
    if (!event->isAutoRepeat() && !IsSystemKey(*event))
        m_input.keysDown.insert(event->key());
    if (event->key() == Qt::Key_F1)
        OpenHelpReadme(this);
    else if (event->key() == Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

void CEaselwrightDlg::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat sends releases too; only the real one counts.
    if (event->isAutoRepeat() || IsSystemKey(*event))
        return;
    // A key pressed in another window (Return on a message box that closed on the press)
    // releases here; that was no key press of the wizard's.
    const bool pressedHere = m_input.keysDown.erase(event->key()) != 0;
    if (!pressedHere)
        return;
    if (IsForwardKey(event->key()) || event->key() == Qt::Key_Backspace)
        PressButtonForKey(event->key());
    if (HasJob(event->key(), PageOf(m_step)) || PageOf(m_step).KeyReleased(event->key()))
        return;
    sound::PlaySound("Click", sound::PlayMode::Async);
    m_tipsEnabled = !m_tipsEnabled;
    platform::WriteProfileString("Gilo Tips", "Enabled", m_tipsEnabled ? "Yes" : "No");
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
    QDialog::done(QDialog::Rejected);
}

void CEaselwrightDlg::reject()
{
    // Escape acts as the window's Close command.
    if (ConfirmClose())
        QDialog::done(QDialog::Rejected);
}

#include "moc_CEaselwrightDlg.cpp"
