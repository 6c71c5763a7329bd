#pragma once

#include "app/DialogColours.h"
#include "app/ProgramFolder.h"

#include <functional>
#include <string>
#include <vector>

class CEaselwrightDlg;
class CSplashWindow;

// The application object: start-up checks, the run log, the splash, then the main window.
class CEaselwright {
public:
    explicit CEaselwright(app::ProgramFolder folder)
        : m_folder(std::move(folder))
    {
    }

    // Runs the whole program; false in every case, as the program ends when it returns.
    bool InitInstance();

    // The exit code that start-up asked for (-1 after a failed check, 0 otherwise).
    int ExitCode() const { return m_exitCode; }

    static bool CheckDirectXLevel();

    // Tests replace the modal runs of the splash and the main window (each receives the
    // constructed window).
    std::function<void(CSplashWindow&)> runSplashWindow;
    std::function<void(CEaselwrightDlg&)> runMainWindow;

    // Pictures named on the command line: opened by the main window once it shows.
    std::vector<std::string> startPictures;

private:
    void Fail(const char* text);

    app::ProgramFolder m_folder;
    int m_exitCode = 0;
    app::DialogColours m_dialogColours;
};
