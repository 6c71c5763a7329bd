/*
 * Opens the readme files in the program folder with the desktop's default action. If the desktop
 * cannot open one, the HTML readme is shown in the program's own readme window instead.
 */
#include "app/Readme.h"

#include "app/ReadmeWindow.h"
#include "platform/system/Shell.h"

#include <filesystem>

namespace {

constexpr const char* kReadme = "readme.html";
constexpr const char* kTextReadme = "readme.txt";

std::string InFolder(const std::string& programFolder, const char* name)
{
    return (std::filesystem::path(programFolder) / name).string();
}

}  // namespace

void OpenHelpReadme(const std::string& programFolder, QWidget* owner)
{
    // A machine without a browser would otherwise show nothing at all.
    if (!platform::ShellOpen(InFolder(programFolder, kReadme)))
        app::ShowReadmeWindow(owner, InFolder(programFolder, kReadme));
}

void OpenTextReadme(const std::string& programFolder, QWidget* owner)
{
    // If the plain-text file cannot be opened, the fallback window still shows readme.html, the
    // same as F1 does.
    if (!platform::ShellOpen(InFolder(programFolder, kTextReadme)))
        app::ShowReadmeWindow(owner, InFolder(programFolder, kReadme));
}
