#include "app/CEaselwrightDlg.h"

#include "app/CEaselwright.h"
#include "app/DialogColours.h"
#include "app/PictureFitting.h"
#include "app/WizardState.h"
#include "foundation/HostPath.h"
#include "foundation/RunLog.h"
#include "picture/LoadPicture.h"
#include "platform/resources/Resources.h"
#include "platform/settings/Settings.h"
#include "platform/system/Clock.h"
#include "platform/ui/InputState.h"
#include "platform/ui/MessageBox.h"
#include "render/CD3DGraphics.h"
#include "render/DisplayDevice.h"
#include "screen/Screen.h"
#include "screen/ScreenDisplay.h"
#include "screen/ScreenElements.h"

#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <initializer_list>

namespace {

struct StepRow {
    const char* title;
    const char* logLine;
    std::initializer_list<int> shown;
    int easel;
};

const StepRow kSteps[] = {
    {"Click on the Nimo for help when he waves with an idea balloon.", "Step changed to Step 0: Start", {4, 2}, 46},
    {"Step 1 of 6: Choose a picture type.", "Step changed to Step 1: Select Painting Style", {6, 8, 13, 15, 40}, 47},
    {"Step 2 of 6: Select a graphic.", "Step changed to Step 2: Select Art", {6, 8, 10, 11, 17}, 47},
    {"Step 3 of 6: Resize the art", "Step changed to Step 3: Resize Art", {6, 8, 19, 20, 21, 22, 24, 26, 28}, 48},
    {"Step 4 of 6: Select Frame", "Step changed to Step 4: Select Frame", {6, 8, 10, 34, 36, 20}, 48},
    {"Step 5 of 6: Set Catalog Information.", "Step changed to Step 5: Set Catalog Info", {6, 8, 10, 30}, 49},
    {"Step 6 of 6: Save the painting.", "Step changed to Step 6: Save Painting", {32, 8}, 49},
};

constexpr int kHiddenOnStepChange[] = {4,  6,  2,  8,  11, 10, 13, 15, 40, 17, 46, 47, 48,
                                       49, 19, 20, 21, 24, 26, 22, 28, 29, 30, 32, 34, 36};

CEaselwrightDlg::ExitConfirmation& Confirmation()
{
    static CEaselwrightDlg::ExitConfirmation confirm;
    return confirm;
}

bool AskExit(QWidget* owner)
{
    if (Confirmation())
        return Confirmation()(owner);
    platform::MessageRequest request;
    request.owner = owner;
    request.caption = "Exit Program";
    request.text = "Your painting has not been saved yet. Are you sure you want to exit the program?";
    request.buttons = platform::MessageButtons::OkCancel;
    return platform::ShowMessage(request) == platform::MessageResult::Ok;
}

void Show(int id) { screen::SetElementVisible(id, true); }

app::Size CropSize() { return {app::CurrentStyle().cropWidth, app::CurrentStyle().cropHeight}; }

// Narrower than the crop or lower than it: the picture must be enlarged to cover the crop.
bool SmallerThanCrop(int id)
{
    const app::Size size = app::ElementSize(id);
    return size.width < CropSize().width || size.height < CropSize().height;
}
void Hide(int id) { screen::SetElementVisible(id, false); }

}  // namespace

void CEaselwrightDlg::SetExitConfirmation(ExitConfirmation confirm) { Confirmation() = std::move(confirm); }

CEaselwrightDlg::CEaselwrightDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Pictoria");
    setFixedSize(kClientWidth, kClientHeight);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    OnInitDialog();
}

CEaselwrightDlg::~CEaselwrightDlg()
{
    m_timer.stop();
    screen::ReleaseScreen();
    screen::SetBackBuffer(nullptr);
    screen::SetRendererDrawStep(nullptr);
    screen::SetPresenter(nullptr);
    screen::SetPictureTextureSink(nullptr);
    render::ReleaseDisplayDevice();
    screen::ResetElements();
    screen::SetInterfaceFont(nullptr);
}

void CEaselwrightDlg::OnInitDialog()
{
    m_busy = true;
    const QImage icon = platform::ResourceImage(128);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    m_programFolder = QDir::currentPath().toStdString();
    app::Wizard().programFolder = m_programFolder;

    const QFont font = screen::CreateInterfaceFont();
    screen::SetInterfaceFont(&font);
    m_step = 0;
    m_assistant = {};
    m_tipSeen = false;
    m_tipBoxOpen = false;

    app::WizardState& wizard = app::Wizard();
    wizard.catalog.price = 125;
    app::SetCatalogTitle("A fine User Created Painting");
    app::SetCatalogDescription("Dress up the walls with this fine User Created painting.");
    m_nothingUnsaved = false;

    m_lastPictureFolder = platform::GetProfileString("Art", "SourcePath", "*");
    m_tipsEnabled = platform::GetProfileString("Gilo Tips", "Enabled", "Yes") == "Yes";

    if (auto folder = platform::ReadMachineValue("Software\\Torva\\The Nimos", "NIMOS_DATA")) {
        m_gameFolder = *folder;
        m_gameFolderFound = true;
    }

    app::FillColourTable(m_colours);
    app::ScanStyles(m_programFolder, m_styles);
    const std::string style = m_styles.entries.empty() ? std::string() : m_styles.entries[0].name;
    app::ApplyStyle(m_programFolder, style);
    m_colourIndex = app::CurrentStyle().colourIndex;
    app::ScanTextures(m_programFolder, m_textures);
    m_textureIndex = 0;

    wizard.saveConfirmed = false;
    wizard.lastAppliedStep = 0;

    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &CEaselwrightDlg::Tick);
    m_timer.start();
    m_busy = false;
}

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
    screen::ResetElements();
    render::CreateDisplayDevice(this, kClientWidth, kClientHeight);
    ConnectDisplay();
    m_displayReady = true;

    screen::SetStatusText(kSteps[m_step].title);
    DrawAndPresent();

    screen::PlaceLayoutRectangles();
    if (screen::BackBuffer())
        screen::LayOutScreen();
    Show(2);

    OrdinaryTick();

    app::Wizard().viewAngles[0] = 0.7853982f;
    app::Wizard().viewAngles[1] = -0.5235988f;

    ApplyStep();
    DrawAndPresent();

    render::SetModelFolder(m_programFolder);
    LoadDefaultPicture();
}

void CEaselwrightDlg::ConnectDisplay()
{
    render::DisplayContext& display = render::Display();
    if (!display.displayReady)
        return;
    screen::SetBackBuffer(display.backBuffer.get());
    screen::SetRendererDrawStep(&render::DrawRendererView);
    screen::SetPresenter([](const platform::Surface&) {
        if (render::Display().presenter)
            render::Display().presenter->Present();
    });
    screen::SetPictureTextureSink(&render::SetPictureTexture);
}

void CEaselwrightDlg::OrdinaryTick()
{
    if (app::TrackCrop(m_step, m_cropOffset, CropSize())) {
        ApplyStep();
        DrawAndPresent();
    }
    ApplyStep();

    if (m_tipsEnabled) {
        int frame = app::AdvanceAssistant(m_assistant, m_step, m_tipSeen);
        if (frame >= 0) {
            for (int id = 50; id <= 61; ++id)
                Hide(id);
            Show(frame);
        }
    } else {
        for (int id = 50; id <= 61; ++id)
            Hide(id);
    }

    if (!m_busy)
        DrawAndPresent();
}

void CEaselwrightDlg::ApplyStep()
{
    app::WizardState& wizard = app::Wizard();
    const StepRow& row = kSteps[m_step];
    const bool entered = m_step != wizard.lastAppliedStep;

    screen::SetStatusText(row.title);
    if (entered)
        for (int id : kHiddenOnStepChange)
            Hide(id);
    for (int id : row.shown)
        Show(id);

    switch (m_step) {
    case 0:
        m_nothingUnsaved = true;
        break;
    case 1:
        m_nothingUnsaved = false;
        LoadStylePictures();
        break;
    case 2:
        app::CentrePicture(17);
        break;
    case 3:
        if (entered)
            EnterResizeStep();
        app::CentrePicture(28);
        if (entered) {
            app::CentreCrop(m_cropOffset, CropSize());
            Show(29);
        }
        break;
    case 4:
        if (entered)
            EnterFrameStep();
        ApplyFrameColour();
        break;
    case 5:
        m_nothingUnsaved = false;
        break;
    case 6:
        wizard.saveConfirmed = false;
        break;
    default:
        break;
    }

    m_tipText = app::TipText(m_step);
    Show(row.easel);
    wizard.lastAppliedStep = m_step;
}

void CEaselwrightDlg::LogStepChange() { foundation::WriteLog(kSteps[m_step].logLine); }

void CEaselwrightDlg::OnLeftButtonUp()
{
    using screen::HitElement;
    const bool upHeld = platform::Input().IsKeyDown(Qt::Key_Up);

    if (HitElement(0)) {
        foundation::WriteLog("Exit selected by user.");
        PlayClick();
        Wait(500);
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }

    if (HitElement(99) && m_tipBoxOpen) {
        foundation::WriteLog("Gilo Tip Box OK selected by user.");
        Show(99);
        m_tipBoxOpen = false;
        m_tipSeen = true;
        PlayClick();
        DrawAndPresent();
        Wait(250);
        ApplyStep();
        Hide(99);
        Hide(98);
        DrawAndPresent();
        return;
    }
    if (m_tipBoxOpen)
        return;

    if (m_step == 0) {
        if (HitElement(2)) {
            Press(2, 3);
            Show(2);
            Hide(3);
            DrawAndPresent();
            m_busy = true;
            RunAbout();
            m_busy = false;
            DrawAndPresent();
            return;
        }
        if (HitElement(4) || upHeld) {
            PlayClick();
            Hide(4);
            Show(5);
            DrawAndPresent();
            m_tipSeen = false;
            m_assistant.frame = 500;
            Wait(250);
            Hide(5);
            m_step = 1;
            LogStepChange();
            ApplyStep();
            DrawAndPresent();
            return;
        }
    }

    if (m_step == 6 && (HitElement(32) || upHeld)) {
        Press(32, 33);
        if (m_gameFolderFound) {
            std::string objects = m_gameFolder + "\\GameData\\UserObjects";
            QDir::setCurrent(QString::fromStdString(foundation::ToHostPath(objects)));
            foundation::WriteLogValue("The Nimos is installed at:", objects.c_str());
        }
        m_busy = true;
        RunSave();
        m_busy = false;
        QDir::setCurrent(QString::fromStdString(m_programFolder));
        m_nothingUnsaved = true;
        Hide(33);
        if (app::Wizard().saveConfirmed) {
            foundation::WriteLog("Save finished, returning to Step 0");
            m_tipSeen = false;
            m_assistant.frame = 500;
            m_step = 0;
            render::ResetModel();
        }
        ApplyStep();
        DrawAndPresent();
        return;
    }

    if (m_step == 4 && (HitElement(34) || HitElement(36))) {
        int pressed;
        if (HitElement(34)) {
            Press(34, 35);
            pressed = 35;
            m_colourIndex = app::NextColourIndex(m_colourIndex);
            const app::FrameColour& colour = m_colours[m_colourIndex];
            render::SetFrameColour(colour.red, colour.green, colour.blue);
        } else {
            Press(36, 37);
            pressed = 37;
            const int count = static_cast<int>(m_textures.names.size());
            m_textureIndex = app::WrapIndex(m_textureIndex, 1, count);
            const std::string name = count > 0 ? m_textures.names[m_textureIndex] : std::string();
            render::SetFrameTexture(app::FrameTexturePath(m_programFolder, name));
        }
        Hide(pressed);
        ApplyStep();
        DrawAndPresent();
        return;
    }

    if (m_step == 3 && (HitElement(22) || HitElement(24) || HitElement(26) || HitElement(28))) {
        if (HitElement(22)) {
            Press(22, 23);
            app::AutoResize(m_workingPicture, m_cropOffset, CropSize());
            Hide(23);
        } else if (HitElement(24)) {
            Press(24, 25);
            app::MakeBigger(m_workingPicture, m_cropOffset, CropSize());
            Hide(25);
        } else if (HitElement(26)) {
            Press(26, 27);
            Hide(27);
            app::MakeSmaller(m_workingPicture, m_cropOffset, CropSize());
        } else {
            app::CropAtCursor(m_cropOffset, CropSize());
        }
        ApplyStep();
        DrawAndPresent();
        return;
    }

    int gilo = -1;
    for (int id = 50; id <= 61 && gilo < 0; ++id)
        if (HitElement(id))
            gilo = id;
    if (gilo >= 0 && !m_tipSeen) {
        m_tipSeen = true;
        OpenTipBox();
        ApplyStep();
        DrawAndPresent();
        return;
    }

    if (HitElement(8) && m_step > 0) {
        PlayClick();
        m_tipSeen = false;
        m_assistant.frame = 500;
        Hide(8);
        Show(9);
        DrawAndPresent();
        Wait(250);
        Hide(9);
        --m_step;
        ApplyStep();
        LogStepChange();
        DrawAndPresent();
        return;
    }

    if ((HitElement(6) && m_step > 0) || upHeld) {
        Press(6, 7);
        m_tipSeen = false;
        m_assistant.frame = 500;
        Hide(7);
        ++m_step;
        LogStepChange();
        ApplyStep();
        DrawAndPresent();
        return;
    }

    if (m_step == 1 && (HitElement(13) || HitElement(15))) {
        PlayClick();
        Wait(250);
        ChangeStyle(HitElement(13) ? -1 : 1);
        ApplyStep();
        DrawAndPresent();
        return;
    }

    if (m_step == 5 && HitElement(30)) {
        PlayClick();
        Hide(30);
        Show(31);
        DrawAndPresent();
        foundation::WriteLog("Selecting Catalog Information.");
        RunCatalogDialog();
        Hide(31);
        ApplyStep();
        DrawAndPresent();
        return;
    }

    if (m_step == 2 && HitElement(11)) {
        Press(11, 12);
        LoadPicture();
        app::FitPicture(17, m_workingPicture);
        if (SmallerThanCrop(17))
            app::EnlargeForCrop(m_workingPicture, CropSize());
        Hide(12);
        ApplyStep();
        DrawAndPresent();
        m_tipSeen = true;
    }
}

// --- Work of later subsystems ------------------------------------------------------------

void CEaselwrightDlg::LoadStylePictures()
{
    // The style's preview, then its default picture in place of the user's.
    const app::PaintingStyle& style = app::CurrentStyle();
    const int index = m_styles.current;
    const std::string preview = index < static_cast<int>(m_styles.entries.size()) ? m_styles.entries[index].preview : "*";
    screen::LoadElement(40, m_programFolder + "\\" + style.name + "\\" + preview, 309, 59);
    LoadDefaultPicture();
}

void CEaselwrightDlg::LoadDefaultPicture()
{
    const app::PaintingStyle& style = app::CurrentStyle();
    m_workingPicture = style.name + "\\" + style.defaultPicture;
    screen::LoadElement(17, m_workingPicture, app::kNaturalLoadPosition.x, app::kNaturalLoadPosition.y);
    app::FitPicture(17, m_workingPicture);
}

void CEaselwrightDlg::EnterResizeStep()
{
    render::ResetModel();
    QDir::setCurrent(QString::fromStdString(m_programFolder));
    screen::LoadElement(29, app::CurrentStyle().name + "\\CutOut.bmp", 104, 213);
    screen::LoadElement(28, m_workingPicture, app::kNaturalLoadPosition.x, app::kNaturalLoadPosition.y);
    app::FitPicture(28, m_workingPicture);
    if (SmallerThanCrop(28))
        app::AutoResize(m_workingPicture, m_cropOffset, CropSize());
}

void CEaselwrightDlg::EnterFrameStep()
{
    const app::PaintingStyle& style = app::CurrentStyle();
    const app::WizardState& wizard = app::Wizard();
    render::SetModelFolder(style.name);
    render::LoadPaintingModel(style.name + "\\" + style.pictureMesh, style.name + "\\" + style.frameMesh,
                              wizard.viewAngles[1], wizard.viewAngles[0]);
    screen::MakePictureTexture(28, m_cropOffset.x, m_cropOffset.y, style.cropWidth, style.cropHeight,
                               style.textureWidth, style.textureHeight, style.mirror);
    render::SetFrameTexture(app::FrameTexturePath(m_programFolder, "WoodMd"));
}

void CEaselwrightDlg::ApplyFrameColour()
{
    const app::FrameColour& colour = m_colours[m_colourIndex];
    render::SetFrameColour(colour.red, colour.green, colour.blue);
}

void CEaselwrightDlg::ChangeStyle(int delta)
{
    m_styles.current = app::WrapIndex(m_styles.current, delta, static_cast<int>(m_styles.entries.size()));
    if (m_styles.entries.empty())
        return;
    const std::string& name = m_styles.entries[m_styles.current].name;
    app::ApplyStyle(m_programFolder, name);
    foundation::WriteLogValue("Changed Painting Style:", name.c_str());
    m_colourIndex = app::CurrentStyle().colourIndex;
    LoadStylePictures();
}

void CEaselwrightDlg::OpenTipBox()
{
    screen::LoadElement(98, "GILOTIPBOX", 0, 0);
    screen::LoadElement(99, "GILOTIPBOXOK", 0, 0);
    Hide(99);
    m_tipBoxOpen = true;
    Show(98);
    foundation::WriteLogValue("Displaying Gilo Tip:", m_tipText.c_str());
    screen::DrawElementText(98, m_tipText, static_cast<int>(m_tipText.size()), {106, 25, 398, 138});

    // Centred in the picture area.
    const app::Size tip = app::ElementSize(98);
    const int a = (615 - tip.width) / 2;
    const int b = (405 - tip.height) / 2;
    screen::SetElementPos(98, a + 40, b + 17);
    screen::SetElementPos(99, a + 195, b + 167);
}

void CEaselwrightDlg::RunAbout() {}

void CEaselwrightDlg::RunCatalogDialog() {}

void CEaselwrightDlg::RunSave() {}

void CEaselwrightDlg::LoadPicture()
{
    picture::LoadPicture({this, m_programFolder, m_workingPicture, m_lastPictureFolder, m_busy});
}

void CEaselwrightDlg::PlayClick() {}

// --- Feedback and drawing ----------------------------------------------------------------

void CEaselwrightDlg::Press(int up, int down)
{
    PlayClick();
    Hide(up);
    Show(down);
    DrawAndPresent();
    Wait(250);
}

void CEaselwrightDlg::Wait(int milliseconds) { platform::Sleep(milliseconds); }

void CEaselwrightDlg::DrawAndPresent()
{
    if (!screen::BackBuffer()) {
        repaint();
        return;
    }
    screen::DrawScreen();
    screen::PresentScreen();
}

void CEaselwrightDlg::paintEvent(QPaintEvent*)
{
    // Plain stand-in for the composed screen: the visible elements as labelled boxes.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(20, 24, 32));
    painter.fillRect(QRect(40, 17, 616, 406), QColor(40, 44, 56));
    for (const screen::LayoutRow& row : screen::LayoutTable()) {
        if (!screen::IsElementVisible(row.id) || row.id >= 50)
            continue;
        const screen::ScreenElement& e = screen::Element(row.id);
        QRect box(e.x, e.y, e.width, e.height);
        painter.fillRect(box, QColor(0, 80, 143));
        painter.setPen(Qt::white);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        if (row.label)
            painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, row.label);
    }
    painter.setPen(Qt::white);
    painter.drawText(QRect(47, 438, 607, 122), Qt::AlignHCenter | Qt::TextWordWrap,
                     QString::fromStdString(screen::StatusText()));
}

// --- Input -------------------------------------------------------------------------------

void CEaselwrightDlg::mousePressEvent(QMouseEvent* event)
{
    platform::InputState& input = platform::Input();
    input.cursorX = event->position().toPoint().x();
    input.cursorY = event->position().toPoint().y();
    if (event->button() == Qt::LeftButton)
        input.leftButtonDown = true;
}

void CEaselwrightDlg::mouseMoveEvent(QMouseEvent* event)
{
    platform::InputState& input = platform::Input();
    input.cursorX = event->position().toPoint().x();
    input.cursorY = event->position().toPoint().y();
}

void CEaselwrightDlg::mouseReleaseEvent(QMouseEvent* event)
{
    platform::InputState& input = platform::Input();
    input.cursorX = event->position().toPoint().x();
    input.cursorY = event->position().toPoint().y();
    if (event->button() != Qt::LeftButton)
        return;
    input.leftButtonDown = false;
    OnLeftButtonUp();
}

void CEaselwrightDlg::keyPressEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        platform::Input().keysDown.insert(event->key());
    if (event->key() == Qt::Key_F1)
        OpenHelpReadme();
    else if (event->key() == Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

void CEaselwrightDlg::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat sends releases too; only the real one counts.
    if (event->isAutoRepeat())
        return;
    platform::Input().keysDown.erase(event->key());
    PlayClick();
    m_tipsEnabled = !m_tipsEnabled;
    platform::WriteProfileString("Gilo Tips", "Enabled", m_tipsEnabled ? "Yes" : "No");
}

// --- Closing -----------------------------------------------------------------------------

bool CEaselwrightDlg::ConfirmClose()
{
    if (m_nothingUnsaved)
        return true;
    m_busy = true;
    const bool exit = AskExit(this);
    m_busy = false;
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
