#pragma once

#include "app/DialogColours.h"

#include <functional>
#include <string>

class CEaselwrightDlg;
class CSplashWindow;

// The application object: start-up checks, the run log, the splash, then the main window.
class CEaselwright {
public:
    // Runs the whole program; false in every case, as the program ends when it returns.
    bool InitInstance();

    // The exit code that start-up asked for (-1 after a failed check, 0 otherwise).
    int ExitCode() const { return m_exitCode; }

    // Run-log entry point of the wizard, the style and the tip code.
    void WriteLog(const char* text) const;

    static bool CheckDirectXLevel();

    const std::string& StartFolder() const { return m_startFolder; }

    // Tests replace the modal runs of the splash and the main window (each receives the
    // constructed window).
    std::function<void(CSplashWindow&)> runSplashWindow;
    std::function<void(CEaselwrightDlg&)> runMainWindow;

private:
    void Fail(const char* text);

    std::string m_startFolder;
    int m_exitCode = 0;
    app::DialogColours m_dialogColours;
};

class QWidget;

// Help command (F1): opens the program's HTML readme with the desktop's default action, or,
// when the desktop cannot, in a readme window of our own over `owner`.
void OpenHelpReadme(QWidget* owner = nullptr);
// The about box's Help: the plain-text readme with the desktop's default action, with the
// same fallback as F1.
void OpenTextReadme(QWidget* owner);
