/*
 * Runs start-up in a fixed order: the log, the display size and colour depth checks, the dialog
 * colours, the splash with its sound, the surface level check, then the modal main window. A
 * failed check shows an error box, records exit code -1, asks the application to exit, and
 * InitInstance returns. Tests can replace the two modal runs through the function members.
 */
#include "app/CEaselwright.h"

#include "app/CEaselwrightDlg.h"
#include "app/CSplashWindow.h"
#include "app/DialogColours.h"
#include "foundation/RunLog.h"
#include "platform/display/Metrics.h"
#include "platform/ui/MessageBox.h"
#include "sound/PlaySound.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// The display is measured in logical pixels: at a scale of 2 a 1280 x 1024 screen offers
// 640 x 512, and the user has to know that the scale is what to change.
constexpr const char* kScreenTooSmall =
    "Your screen is too small for Pictoria: it needs 800 x 600 pixels, and this display offers %d x %d "
    "logical pixels at a scale of %g. Choose a higher resolution or a smaller scale in your desktop's display "
    "settings, or start Pictoria with QT_SCALE_FACTOR set below 1 (QT_SCALE_FACTOR=0.5 halves the scale).";
// Only where the desktop itself has 16 bits or fewer does its colour depth matter.
constexpr const char* kScreenTooSmallDepth = " Pictoria also needs a desktop of 16-bit colour or more.";
constexpr const char* kNot16Bit =
    "You must be in 16-bit color to run this application. Please change your color depth by right-clicking "
    "on the desktop and choosing PROPERTIES. Note that 16-bit color may be called Hi-Color or 15-bit color "
    "on your display adapter.";
constexpr const char* kDirectXTooOld =
    "This application requires Microsoft DirectX 7 or higher. To update your version of Windows for the "
    "latest DirectX please visit http://www.microsoft.com/directx/";

// Fills a 128-byte line; snprintf cuts longer output. Callers with one number pass 0 as the
// second, which their format never reads.
std::string Format(const char* format, int a, int b)
{
    char line[128];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

std::string ScreenTooSmallText(const platform::DisplayMetrics& metrics)
{
    char text[512];
    std::snprintf(text, sizeof text, kScreenTooSmall, metrics.width, metrics.height, metrics.scale);
    // A 1024 x 576 desktop at 32 bits gets only the size text; at 16 bits it gets both.
    return std::string(text) + (metrics.desktopDepth <= 16 ? kScreenTooSmallDepth : "");
}

}  // namespace

// Passes only when the metrics report exactly this surface level.
bool CEaselwright::CheckDirectXLevel()
{
    // Our display always offers 16-bit surfaces; the level stays overridable for tests.
    return platform::GetDisplayMetrics().surfaceLevel == 0x600;
}

void CEaselwright::Fail(const char* text)
{
    platform::ShowMessage({nullptr, text, "Problem:", platform::MessageIcon::Error, platform::MessageButtons::Ok});
    // The code is kept, so ExitCode reports it whether or not an event loop takes the exit
    // request.
    m_exitCode = -1;
    QCoreApplication::exit(-1);
}

bool CEaselwright::InitInstance()
{
    foundation::SetStartFolder(m_folder.path);
    QCoreApplication::setOrganizationName("Torva");

    foundation::StartLog("Log Started");

    const platform::DisplayMetrics metrics = platform::GetDisplayMetrics();
    const std::string resolution = Format("Actual Desktop Resolution is: %d x %d", metrics.width, metrics.height);
    // Either side short fails: 1024 x 576 passes on width and fails on height.
    if (metrics.width < 800 || metrics.height < 600) {
        Fail(ScreenTooSmallText(metrics).c_str());
        foundation::WriteLog("800x600 or higher not detected.");
        foundation::WriteLog(resolution.c_str());
        return false;
    }
    foundation::WriteLog("800x600 or higher detected.");
    foundation::WriteLog(resolution.c_str());

    foundation::WriteLog(Format("Actual Desktop Color Depth is: %d bits per pixel", metrics.bitsPerPixel, 0).c_str());
    // Only exactly 16 bits passes; 24 or 32 fails as much as 8 does.
    if (metrics.bitsPerPixel != 16) {
        Fail(kNot16Bit);
        foundation::WriteLog("16-bit not detected.");
        return false;
    }

    m_dialogColours.Install();

    foundation::WriteLog("Attempting to show Splash Screen.");
    sound::PlaySound("Nimos", sound::PlayMode::Async);
    {
        // The splash lives in its own block, so it is destroyed before the sound that accompanied
        // it is stopped.
        CSplashWindow splash;
        if (runSplashWindow)
            runSplashWindow(splash);
        else
            splash.exec();
    }
    sound::StopSound();
    foundation::WriteLog("Splash Screen was shown.");

    foundation::WriteLog("Detecting Direct X.");
    // Checked after the splash, so a failure here shows its message once the splash is gone.
    if (!CheckDirectXLevel()) {
        Fail(kDirectXTooOld);
        return false;
    }

    foundation::WriteLog("Everything was as expected.");
    foundation::WriteLog("Starting Pictoria.");

    m_dialogColours.Install();
    CEaselwrightDlg dialog(m_folder);
    dialog.OpenAtStart(startPictures);
    if (runMainWindow)
        runMainWindow(dialog);
    else
        dialog.exec();
    // The main window's run has ended; the exit code stays 0 on this path.
    return false;
}
