#pragma once

#include "app/Assistant.h"
#include "app/PaintingStyles.h"
#include "app/PictureFitting.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <string>

// The main window: a dialog without child controls whose whole client area is the
// custom-drawn screen. One 20 ms timer drives everything; left-button releases are
// dispatched by screen element and step.
class CEaselwrightDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 700;
    static constexpr int kClientHeight = 560;
    static constexpr int kTimerId = 256;
    static constexpr int kAboutCommand = 16;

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
    const std::string& ProgramFolder() const { return m_programFolder; }
    const std::string& LastPictureFolder() const { return m_lastPictureFolder; }
    const std::string& WorkingPicture() const { return m_workingPicture; }

    // One timer tick; the timer calls it, tests may too.
    void Tick();

    // The exit confirmation, asked when closing with unsaved work; true means exit.
    // Tests answer it here.
    using ExitConfirmation = std::function<bool(QWidget* owner)>;
    static void SetExitConfirmation(ExitConfirmation confirm);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    void OnInitDialog();
    void FirstTick();
    void OrdinaryTick();
    void ApplyStep();
    void OnLeftButtonUp();
    bool ConfirmClose();
    void RunAbout();

    // Step work that later subsystems fill in.
    void LoadStylePictures();
    void LoadDefaultPicture();
    void EnterResizeStep();
    void EnterFrameStep();
    void ApplyFrameColour();
    void OpenTipBox();
    void RunCatalogDialog();
    void RunSave();
    void LoadPicture();
    void ChangeStyle(int delta);
    void ConnectDisplay();

    void Press(int up, int down);
    void DrawAndPresent();
    void Wait(int milliseconds);
    void PlayClick();
    void LogStepChange();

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
    std::string m_programFolder;
    std::string m_gameFolder;
    bool m_gameFolderFound = false;
    std::string m_lastPictureFolder;
    std::string m_workingPicture;
    int m_colourIndex = 0;
    int m_textureIndex = 0;
    app::StyleList m_styles;
    app::TextureList m_textures;
    app::ColourTable m_colours{};
    app::Point m_cropOffset;   // the crop rectangle's corner inside element 28
};
