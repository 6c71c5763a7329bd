#pragma once

#include "app/Assistant.h"
#include "app/CCatalogDlg.h"
#include "painting/PaintingStyles.h"
#include "app/PictureFitting.h"
#include "app/WindowDisplay.h"
#include "app/WizardState.h"
#include "picture/LoadPicture.h"
#include "platform/ui/InputState.h"
#include "screen/Screen.h"
#include "sound/DXSound.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <span>
#include <string>

// The main window: a dialog without child controls whose whole client area is the
// custom-drawn screen. One 20 ms timer drives everything; left-button releases are
// dispatched by screen element and step through a table of rows.
//
// The window owns what the wizard works on: its display, its screen, the input record and
// the wizard's values (catalog, view angles, current style); the export, the dialogs and the
// renderer get them by reference.
class CEaselwrightDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = screen::kScreenSize.width;
    static constexpr int kClientHeight = screen::kScreenSize.height;
    static constexpr int kTickMilliseconds = 20;
    static constexpr int kAboutCommand = 16;
    static constexpr int kFirstStep = 0;
    static constexpr int kLastStep = 6;

    explicit CEaselwrightDlg(QWidget* parent = nullptr);
    ~CEaselwrightDlg() override;

    int CurrentStep() const { return m_step; }
    bool NothingUnsaved() const { return m_nothingUnsaved; }
    bool IsBusy() const { return m_busy; }
    bool TipsEnabled() const { return m_tipsEnabled; }
    bool TipSeen() const { return m_tipSeen; }
    bool TipBoxOpen() const { return m_tipBoxOpen; }
    bool GameFolderFound() const { return m_gameFolderFound; }
    const std::string& GameFolder() const { return m_gameFolder; }
    const std::string& ProgramFolder() const { return m_wizard.programFolder; }
    const std::string& LastPictureFolder() const { return m_lastPictureFolder; }
    const std::string& WorkingPicture() const { return m_workingPicture; }

    screen::Screen& Screen() { return m_screen; }
    app::WindowDisplay& Display() { return m_display; }
    app::WizardState& Wizard() { return m_wizard; }
    const platform::InputState& Input() const { return m_input; }

    // One timer tick; the timer calls it, tests may too.
    void Tick();

    // The exit confirmation, asked when closing with unsaved work; true means exit.
    using ExitConfirmation = std::function<bool(QWidget* owner)>;
    void SetExitConfirmation(ExitConfirmation confirm) { m_exitConfirmation = std::move(confirm); }
    // How the about box, the catalog dialog and the exit confirmation run (default: exec()).
    void SetDialogRunner(app::DialogRunner run) { m_dialogRunner = std::move(run); }
    // How the picture file dialog is shown (default: exec()).
    void SetPictureDialogRunner(picture::FileDialogRunner run) { m_pictureDialogRunner = std::move(run); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    enum class Feedback;
    struct ReleaseRow;
    using Handler = void (CEaselwrightDlg::*)();
    static std::span<const ReleaseRow> ReleaseRows();

    // --- Opening, ticks and steps (CEaselwrightDlg.cpp, WizardSteps.cpp) -----------------------
    void OnInitDialog();
    void ReadSettings();
    void FirstTick();
    void OrdinaryTick();
    void AnimateAssistant();
    void ApplyStep();
    void ShowStepTitle();
    void DoStepWork(bool entered);
    void GoToStep(int step, const char* logLine);
    void GoToStep(int step);
    void RestartAssistant();
    void Refresh();

    // Step work.
    void LoadStylePictures();
    void LoadDefaultPicture();
    void EnterResizeStep();
    void EnterFrameStep();
    void ApplyFrameColour();
    void ChangeStyle(int delta);
    void OpenTipBox();
    screen::Size CropSize() const;
    std::string InProgramFolder(const std::string& relative) const;

    // --- Mouse release (MouseRelease.cpp) ------------------------------------------------------
    void OnLeftButtonUp();
    bool Matches(const ReleaseRow& row) const;
    void Run(const ReleaseRow& row);
    void OnExitReleased();
    void OnTipBoxOk();
    bool TipNotSeen() const { return !m_tipSeen; }

    // Handlers, one per row.
    void OnAbout();
    void OnStart();
    void OnSave();
    void OnColor();
    void OnTexture();
    void OnAutoresize();
    void OnMakeBigger();
    void OnMakeSmaller();
    void OnCropAtCursor();
    void OnAssistant();
    void OnBack();
    void OnNext();
    void OnStyleLeft();
    void OnStyleRight();
    void OnCatalogInfo();
    void OnLoadPicture();
    void TellPictureProblem(picture::PictureProblem problem);

    // The dialogs, the export and the click.
    int RunDialog(QDialog& dialog);
    void RunAbout();
    void RunCatalogDialog();
    void RunSave(const std::string& startFolder);
    void PlayClick();

    // --- Feedback, drawing and closing ---------------------------------------------------------
    void Press(screen::ElementId up, screen::ElementId down, int waitMilliseconds);
    void DrawAndPresent();
    void ClearAndPresent();
    void Wait(int milliseconds);
    void WhileBusy(const std::function<void()>& work);
    void ForgetHeldInput();
    bool ConfirmClose();

    // Declared first: the screen and the display hold on to each other's parts until the
    // window is gone.
    platform::InputState m_input;
    app::WindowDisplay m_display;
    screen::Screen m_screen{m_display, m_input};
    app::WizardState m_wizard;

    QTimer m_timer;
    bool m_displayReady = false;
    int m_step = 0;
    bool m_busy = false;
    bool m_nothingUnsaved = false;
    bool m_tipSeen = false;
    bool m_tipsEnabled = true;
    bool m_tipBoxOpen = false;
    std::string m_tipText;
    app::Assistant m_assistant;
    std::string m_gameFolder;
    bool m_gameFolderFound = false;
    std::string m_lastPictureFolder;
    std::string m_workingPicture;
    int m_colourIndex = 0;
    int m_textureIndex = 0;
    painting::StyleList m_styles;
    painting::TextureList m_textures;
    painting::ColourTable m_colours{};
    app::Point m_cropOffset;                  // the crop rectangle's corner inside the step-3 picture
    std::unique_ptr<sound::DXSound> m_sound;  // from the first tick on
    ExitConfirmation m_exitConfirmation;
    app::DialogRunner m_dialogRunner;
    picture::FileDialogRunner m_pictureDialogRunner;
};
