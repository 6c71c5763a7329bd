#include "app/Readme.h"

#include "app/ReadmeWindow.h"
#include "platform/system/Shell.h"

namespace {

constexpr const char* kReadme = "readme.html";
constexpr const char* kTextReadme = "readme.txt";

}  // namespace

void OpenHelpReadme(QWidget* owner)
{
    // A machine without a browser would otherwise show nothing at all.
    if (!platform::ShellOpen(kReadme))
        app::ShowReadmeWindow(owner, kReadme);
}

void OpenTextReadme(QWidget* owner)
{
    if (!platform::ShellOpen(kTextReadme))
        app::ShowReadmeWindow(owner, kReadme);
}
