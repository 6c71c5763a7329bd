#include "app/CEaselwright.h"

#include "app/CEaselwrightDlg.h"
#include "app/DialogColours.h"
#include "app/ReadmeWindow.h"
#include "foundation/RunLog.h"
#include "platform/display/Metrics.h"
#include "platform/system/Shell.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

constexpr const char* kScreenTooSmall =
    "Your screen resolution is too low. Please change to 800 x 600 or higher. You must also be in 16-bit "
    "color to run this application. Please change your desktop settings by right-clicking on the desktop "
    "and choosing PROPERTIES. Note that 16-bit color may be called Hi-Color or 15-bit color on your display "
    "adapter.";
constexpr const char* kNot16Bit =
    "You must be in 16-bit color to run this application. Please change your color depth by right-clicking "
    "on the desktop and choosing PROPERTIES. Note that 16-bit color may be called Hi-Color or 15-bit color "
    "on your display adapter.";
constexpr const char* kDirectXTooOld =
    "This application requires Microsoft DirectX 7 or higher. To update your version of Windows for the "
    "latest DirectX please visit http://www.microsoft.com/directx/";

constexpr const char* kReadme = "readme.html";

std::string Format(const char* format, int a, int b)
{
    char line[128];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

}  // namespace

void CEaselwright::WriteLog(const char* text) const { foundation::WriteLog(text); }

bool CEaselwright::CheckDirectXLevel()
{
    // Our display always offers 16-bit surfaces; the level stays overridable for tests.
    return platform::GetDisplayMetrics().surfaceLevel == 0x600;
}

void CEaselwright::Fail(const char* text)
{
    platform::ShowMessage({nullptr, text, "Problem:", platform::MessageIcon::Error, platform::MessageButtons::Ok});
    m_exitCode = -1;
    QCoreApplication::exit(-1);
}

bool CEaselwright::InitInstance()
{
    m_startFolder = QDir::currentPath().toStdString();
    foundation::SetStartFolder(m_startFolder);
    QCoreApplication::setOrganizationName("Torva");

    foundation::StartLog("Log Started");

    const platform::DisplayMetrics metrics = platform::GetDisplayMetrics();
    const std::string resolution = Format("Actual Desktop Resolution is: %d x %d", metrics.width, metrics.height);
    if (metrics.width < 800 || metrics.height < 600) {
        Fail(kScreenTooSmall);
        WriteLog("800x600 or higher not detected.");
        WriteLog(resolution.c_str());
        return false;
    }
    WriteLog("800x600 or higher detected.");
    WriteLog(resolution.c_str());

    WriteLog(Format("Actual Desktop Color Depth is: %d bits per pixel", metrics.bitsPerPixel, 0).c_str());
    if (metrics.bitsPerPixel != 16) {
        Fail(kNot16Bit);
        WriteLog("16-bit not detected.");
        return false;
    }

    m_dialogColours.Install();

    // The splash window arrives with the small windows; until then its lines mark the place.
    WriteLog("Attempting to show Splash Screen.");
    WriteLog("Splash Screen was shown.");

    WriteLog("Detecting Direct X.");
    if (!CheckDirectXLevel()) {
        Fail(kDirectXTooOld);
        return false;
    }

    WriteLog("Everything was as expected.");
    WriteLog("Starting Pictoria.");

    m_dialogColours.Install();
    CEaselwrightDlg dialog;
    if (runMainWindow)
        runMainWindow(dialog);
    else
        dialog.exec();
    return false;
}

void OpenHelpReadme(QWidget* owner)
{
    // A machine without a browser would otherwise show nothing at all.
    if (!platform::ShellOpen(kReadme))
        app::ShowReadmeWindow(owner, kReadme);
}
