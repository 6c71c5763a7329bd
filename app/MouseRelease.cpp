// Left-button releases: Exit and the tip box first, then the first row of the table whose
// step and element match. Hit tests ignore visibility and several buttons share one
// rectangle (Start, Next and Save; About and Back; Load Picture, Color and Catalog Info;
// Autoresize and Texture), so the steps of the rows tell them apart, and their order is
// the order in which they are tried.

#include "app/CEaselwrightDlg.h"

#include "app/CAboutDlg.h"
#include "app/CCatalogDlg.h"
#include "export/pipeline/ExportObject.h"
#include "export/window/WindowExportHost.h"
#include "foundation/HostPath.h"
#include "foundation/RunLog.h"
#include "platform/ui/MessageBox.h"
#include "render/CD3DGraphics.h"
#include "sound/PlaySound.h"


namespace {

using enum screen::ElementId;
using screen::ElementId;

constexpr int kPressMilliseconds = 250;
constexpr int kExitMilliseconds = 500;
constexpr int kNoWait = 0;
constexpr int kAnyStep = -1;

}  // namespace

// What the user sees before the handler runs.
enum class CEaselwrightDlg::Feedback {
    None,   // nothing
    Click,  // the click sound and the wait
    Press,  // the click, the pressed image shown and drawn, the wait; the button is up again
            // before the handler
    Hold,   // the same, but the pressed image stays while the handler runs (a dialog or
            // the save runs under it) and the handler puts the button up
};

struct CEaselwrightDlg::ReleaseRow {
    int firstStep, lastStep;  // the steps the row acts in; kAnyStep: all
    ElementId hit, lastHit;   // the cursor is in one of the elements hit..lastHit
    Feedback feedback;
    ElementId pressed;                      // the pressed image of Press and Hold
    int wait;                               // milliseconds after the feedback
    bool upArrowToo;                        // a click anywhere with the Up arrow held acts as well
    bool (CEaselwrightDlg::*when)() const;  // a further condition, or none
    Handler handler;
};

std::span<const CEaselwrightDlg::ReleaseRow> CEaselwrightDlg::ReleaseRows()
{
    using D = CEaselwrightDlg;
    using enum Feedback;
    constexpr int kStep3 = app::kCropStep;
    constexpr int kPress = kPressMilliseconds;
    constexpr ElementId kNone = Exit;  // no pressed image
    // clang-format off
    static const ReleaseRow rows[] = {
        // steps              hit               last hit          feedback pressed          wait     up     when             handler
        {0, 0,                AboutUp,          AboutUp,          Press,   AboutDown,       kPress,  false, nullptr,         &D::OnAbout},
        {0, 0,                StartUp,          StartUp,          Press,   StartDown,       kPress,  true,  nullptr,         &D::OnStart},
        {kLastStep, kLastStep, SaveUp,          SaveUp,           Hold,    SaveDown,        kPress,  true,  nullptr,         &D::OnSave},
        {4, 4,                ColorUp,          ColorUp,          Press,   ColorDown,       kPress,  false, nullptr,         &D::OnColor},
        {4, 4,                TextureUp,        TextureUp,        Press,   TextureDown,     kPress,  false, nullptr,         &D::OnTexture},
        {kStep3, kStep3,      AutoresizeUp,     AutoresizeUp,     Press,   AutoresizeDown,  kPress,  false, nullptr,         &D::OnAutoresize},
        {kStep3, kStep3,      BiggerUp,         BiggerUp,         Press,   BiggerDown,      kPress,  false, nullptr,         &D::OnMakeBigger},
        {kStep3, kStep3,      SmallerUp,        SmallerUp,        Press,   SmallerDown,     kPress,  false, nullptr,         &D::OnMakeSmaller},
        {kStep3, kStep3,      ResizeArtPicture, ResizeArtPicture, None,    kNone,           kNoWait, false, nullptr,         &D::OnCropAtCursor},
        {kAnyStep, kAnyStep,  screen::kFirstAssistantFrame, screen::kLastAssistantFrame,
                                                                  None,    kNone,           kNoWait, false, &D::TipNotSeen,  &D::OnAssistant},
        {1, kLastStep,        BackUp,           BackUp,           Press,   BackDown,        kPress,  false, nullptr,         &D::OnBack},
        {1, kLastStep,        NextUp,           NextUp,           Press,   NextDown,        kPress,  true,  nullptr,         &D::OnNext},
        {1, 1,                StyleLeft,        StyleLeft,        Click,   kNone,           kPress,  false, nullptr,         &D::OnStyleLeft},
        {1, 1,                StyleRight,       StyleRight,       Click,   kNone,           kPress,  false, nullptr,         &D::OnStyleRight},
        {5, 5,                CatalogUp,        CatalogUp,        Hold,    CatalogDown,     kNoWait, false, nullptr,         &D::OnCatalogInfo},
        {2, 2,                LoadPictureUp,    LoadPictureUp,    Hold,    LoadPictureDown, kPress,  false, nullptr,         &D::OnLoadPicture},
    };
    // clang-format on
    return rows;
}

void CEaselwrightDlg::OnLeftButtonUp()
{
    if (m_screen.HitElement(Exit))
        OnExitReleased();  // the close request is posted; the release goes on
    if (m_tipBoxOpen) {
        if (m_screen.HitElement(TipBoxOk))
            OnTipBoxOk();
        return;
    }
    for (const ReleaseRow& row : ReleaseRows()) {
        if (Matches(row)) {
            Run(row);
            return;
        }
    }
}

bool CEaselwrightDlg::Matches(const ReleaseRow& row) const
{
    const bool inStep = row.firstStep == kAnyStep || (row.firstStep <= m_step && m_step <= row.lastStep);
    if (!inStep)
        return false;
    bool hit = row.upArrowToo && m_input.IsKeyDown(Qt::Key_Up);
    for (int id = screen::Index(row.hit); id <= screen::Index(row.lastHit) && !hit; ++id)
        hit = m_screen.HitElement(screen::IdAt(id));
    return hit && (!row.when || (this->*row.when)());
}

void CEaselwrightDlg::Run(const ReleaseRow& row)
{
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
    (this->*row.handler)();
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
    Wait(kPressMilliseconds);
    ApplyStep();
    m_screen.Hide(TipBoxOk);
    m_screen.Hide(TipBox);
    DrawAndPresent();
}

// --- Handlers ------------------------------------------------------------------------------

void CEaselwrightDlg::OnAbout()
{
    m_screen.Show(AboutUp);
    DrawAndPresent();
    WhileBusy([this] { RunAbout(); });
    DrawAndPresent();
}

void CEaselwrightDlg::OnStart() { GoToStep(1); }

void CEaselwrightDlg::OnBack() { GoToStep(m_step - 1); }

void CEaselwrightDlg::OnNext() { GoToStep(m_step + 1); }

// The save dialog opens in the game's objects folder when the game was found, else in the
// current folder.
void CEaselwrightDlg::OnSave()
{
    std::string startFolder;
    if (m_gameFolderFound) {
        const std::string objects = m_gameFolder + "\\GameData\\UserObjects";
        startFolder = foundation::ToHostPath(objects);
        foundation::WriteLogValue("The Nimos is installed at:", objects.c_str());
    }
    WhileBusy([&] { RunSave(startFolder); });
    m_nothingUnsaved = true;
    m_screen.Hide(SaveDown);
    if (!m_wizard.saveConfirmed) {
        Refresh();
        return;
    }
    if (render::CD3DGraphics* renderer = m_display.Renderer())
        render::ResetModel(*renderer);
    GoToStep(0, "Save finished, returning to Step 0");
}

void CEaselwrightDlg::OnColor()
{
    m_colourIndex = painting::NextColourIndex(m_colourIndex);
    ApplyFrameColour();
    Refresh();
}

void CEaselwrightDlg::OnTexture()
{
    const int count = static_cast<int>(m_textures.names.size());
    m_textureIndex = painting::WrapIndex(m_textureIndex, 1, count);
    const std::string name = count > 0 ? m_textures.names[m_textureIndex] : std::string();
    if (render::CD3DGraphics* renderer = m_display.Renderer())
        render::SetFrameTexture(*renderer, painting::FrameTexturePath(m_wizard.programFolder, name));
    Refresh();
}

void CEaselwrightDlg::OnAutoresize()
{
    app::AutoResize(m_screen, m_workingPicture, m_cropOffset, CropSize());
    Refresh();
}

void CEaselwrightDlg::OnMakeBigger()
{
    app::MakeBigger(m_screen, m_workingPicture, m_cropOffset, CropSize());
    Refresh();
}

void CEaselwrightDlg::OnMakeSmaller()
{
    app::MakeSmaller(m_screen, m_workingPicture, m_cropOffset, CropSize());
    Refresh();
}

void CEaselwrightDlg::OnCropAtCursor()
{
    app::CropAtCursor(m_screen, {m_input.cursorX, m_input.cursorY}, m_cropOffset, CropSize());
    Refresh();
}

void CEaselwrightDlg::OnAssistant()
{
    m_tipSeen = true;
    if (m_tipsEnabled && m_step == kLastStep)
        sound::PlaySound("Finished", sound::PlayMode::Async);
    OpenTipBox();
    Refresh();
}

void CEaselwrightDlg::OnStyleLeft()
{
    ChangeStyle(-1);
    Refresh();
}

void CEaselwrightDlg::OnStyleRight()
{
    ChangeStyle(1);
    Refresh();
}

void CEaselwrightDlg::OnCatalogInfo()
{
    foundation::WriteLog("Selecting Catalog Information.");
    RunCatalogDialog();
    m_screen.Hide(CatalogDown);
    Refresh();
}

void CEaselwrightDlg::OnLoadPicture()
{
    picture::PictureRequest request;
    request.owner = this;
    request.programFolder = m_wizard.programFolder;
    request.startFolder = m_lastPictureFolder;
    request.dialogOpen = [this](bool open) { m_busy = open; };
    request.runDialog = m_pictureDialogRunner;
    const picture::LoadedPicture loaded = picture::LoadPicture(request, m_screen);
    if (loaded.folder)
        m_lastPictureFolder = *loaded.folder;
    if (loaded.path)
        m_workingPicture = *loaded.path;

    app::FitPicture(m_screen, SelectArtPicture, m_workingPicture);
    if (painting::SmallerThanCrop(m_screen.ElementSize(SelectArtPicture), CropSize()))
        app::EnlargeForCrop(m_screen, m_workingPicture, CropSize());
    m_screen.Hide(LoadPictureDown);
    Refresh();
    if (loaded.problem)
        TellPictureProblem(*loaded.problem);
    m_tipSeen = true;
}

// A failed load keeps the picture shown before; without a word the user would go on with it.
void CEaselwrightDlg::TellPictureProblem(picture::PictureProblem problem)
{
    platform::MessageRequest message;
    message.owner = this;
    message.caption = "Pictoria";
    message.text = std::string("Could not load this picture.\n\n") + picture::ProblemText(problem);
    message.icon = platform::MessageIcon::Warning;
    WhileBusy([&] { platform::ShowMessage(message); });
}

// --- The dialogs and the export ----------------------------------------------------------

int CEaselwrightDlg::RunDialog(QDialog& dialog) { return m_dialogRunner ? m_dialogRunner(dialog) : dialog.exec(); }

void CEaselwrightDlg::RunAbout()
{
    CAboutDlg about(this);
    RunDialog(about);
}

void CEaselwrightDlg::RunCatalogDialog()
{
    WhileBusy([this] { app::EditCatalog(m_wizard.catalog, this, m_dialogRunner); });
}

// The export of step 6; the flag is set as soon as the user chose a file.
void CEaselwrightDlg::RunSave(const std::string& startFolder)
{
    exporter::WindowExportHost host(m_screen, m_wizard.saveConfirmed, startFolder);
    exporter::ExportRequest request;
    request.title = m_wizard.catalog.title;
    request.description = m_wizard.catalog.description;
    request.price = m_wizard.catalog.price;
    request.style = m_wizard.style.name;
    if (render::Scene* scene = m_display.Scene())
        exporter::SavePainting(exporter::TemplatePathIn(foundation::StartFolder()), request, *scene, host);
}
