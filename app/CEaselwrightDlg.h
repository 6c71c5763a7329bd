#pragma once

#include "app/AssistantTips.h"
#include "app/DialogRunner.h"
#include "app/ProgramFolder.h"
#include "app/WindowDisplay.h"
#include "app/WizardState.h"
#include "app/pages/PageHost.h"
#include "app/pages/Step.h"
#include "app/pages/WizardPage.h"
#include "app/pages/WizardSession.h"
#include "picture/window/LoadPicture.h"
#include "platform/input/InputState.h"
#include "screen/Screen.h"
#include "sound/DXSound.h"

#include <QDialog>
#include <QMouseEvent>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The main window: a dialog without child controls whose whole client area is the
// custom-drawn screen. One 20 ms timer drives everything. Each step is a page (app/pages/)
// that shows its elements, does its work and lists its release rows; the window applies
// the current page, dispatches left-button releases to its rows and draws.
//
// The window owns what the wizard works on: its display, its screen, the input record and
// the wizard's values (the painting being made, one PaintingSpec, and the program folder it
// was given at start); the export, the dialogs and the renderer get them by reference. Gilo and his tips (AssistantTips), what an input event
// means (InputRouting) and pictures dropped or pasted (PictureIntake) have their own files.
class CEaselwrightDlg : public QDialog, private app::PageHost {
    Q_OBJECT

public:
    static constexpr int kClientWidth = screen::kScreenSize.width;
    static constexpr int kClientHeight = screen::kScreenSize.height;
    static constexpr int kTickMilliseconds = 20;
    static constexpr int kAboutCommand = 16;

    explicit CEaselwrightDlg(const app::ProgramFolder& folder, QWidget* parent = nullptr);
    ~CEaselwrightDlg() override;

    app::Step CurrentStep() const { return m_step; }
    bool NothingUnsaved() const { return m_session.nothingUnsaved; }
    bool IsBusy() const { return m_busy; }
    bool TipsEnabled() const { return m_tips.Enabled(); }
    bool TipSeen() const { return m_tips.Seen(); }
    bool TipBoxOpen() const { return m_tips.BoxOpen(); }
    const std::string& ProgramFolder() const { return m_wizard.programFolder; }
    const std::string& LastPictureFolder() const { return m_session.lastPictureFolder; }
    const std::string& WorkingPicture() const { return m_session.workingPicture; }

    screen::Screen& Screen() override { return m_screen; }
    app::WindowDisplay& Display() override { return m_display; }
    app::WizardState& Wizard() override { return m_wizard; }
    const platform::InputState& Input() const override { return m_input; }

    // Pictures named on the command line, opened once the window has shown.
    void OpenAtStart(std::vector<std::string> pictures) { m_startPictures = std::move(pictures); }

    // One timer tick; the timer calls it, tests may too.
    void Tick();
    // For drivers that tick by hand: only their ticks then move Gilo, so pictures of the
    // window do not depend on how busy the machine is.
    void StopTimer() { m_timer.stop(); }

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
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    // --- Opening and ticks ---------------------------------------------------------------------
    void OnInitDialog();
    void FirstTick();
    void OrdinaryTick();
    app::WizardPage& PageOf(app::Step step) { return *m_pages[app::StepIndex(step)]; }
    void ApplyStep();

    // --- Mouse release ---------------------------------------------------------------------------
    void OnLeftButtonUp();
    void Run(const app::ReleaseRow& row);
    void OnExitReleased();
    void OnTipBoxOk();
    void OnAssistant();

    // --- What the pages are offered ------------------------------------------------------------
    app::WizardSession& Session() override { return m_session; }
    QWidget* Owner() override { return this; }
    void Refresh() override;
    void DrawAndPresent() override;
    void PlayClick() override;
    void WhileBusy(const std::function<void()>& work) override;
    void SetBusy(bool busy) override { m_busy = busy; }
    int RunDialog(QDialog& dialog) override;
    const picture::FileDialogRunner& PictureDialogRunner() const override { return m_pictureDialogRunner; }
    void MarkTipSeen() override { m_tips.MarkSeen(); }
    void TakePreferences() override { m_tips.ReadSetting(); }
    void GoToStep(app::Step step) override;
    void GoToStep(app::Step step, const char* logLine) override;
    app::ReleaseRow AssistantRow() override;
    app::ReleaseRow BackRow() override;
    app::ReleaseRow NextRow() override;

    // --- Pictures dropped or pasted --------------------------------------------------------
    bool TakesPictures() const;

    // --- Feedback, drawing and closing ---------------------------------------------------------
    void Press(screen::ElementId up, screen::ElementId down, int waitMilliseconds);
    void ClearAndPresent();
    void Wait(int milliseconds);
    void ForgetHeldInput();
    void TakeCursor(const QSinglePointEvent& event);  // in screen pixels
    void RestoreWindowSize();
    bool ConfirmClose();

    // Declared first: the screen and the display hold on to each other's parts until the
    // window is gone.
    platform::InputState m_input;
    app::WindowDisplay m_display;
    screen::Screen m_screen{m_display, m_input};
    app::WizardState m_wizard;
    app::WizardSession m_session;

    std::array<std::unique_ptr<app::WizardPage>, app::kStepCount> m_pages;
    // What any step shows, hidden when the step changes. The arrows' lit images are not
    // among them: a lit arrow outlives its step as it always has.
    std::set<screen::ElementId> m_stepElements;
    app::Step m_step = app::kFirstStep;
    // The step whose page the screen was last laid out for; the first application of the
    // first step counts as the same step.
    app::Step m_lastAppliedStep = app::kFirstStep;

    QTimer m_timer;
    bool m_displayReady = false;
    bool m_busy = false;
    int m_dragX = 0;  // where the left-button drag was last taken from
    int m_wheelEighths = 0;  // wheel turn not yet a whole notch
    screen::Point m_pressedAt{-1, -1};  // where the left button last went down
    app::AssistantTips m_tips{m_screen};
    std::unique_ptr<sound::DXSound> m_sound;  // from the first tick on
    ExitConfirmation m_exitConfirmation;
    app::DialogRunner m_dialogRunner;
    picture::FileDialogRunner m_pictureDialogRunner;
    std::vector<std::string> m_startPictures;
};
