#include "app/CEaselwright.h"
#include "app/ProgramFolder.h"
#include "app/StartArguments.h"
#include "platform/resources/Resources.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QFontDatabase>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The interface font is carried with the program so it looks the same on every desktop;
// "Comic Sans MS" resolves to it when the system has no font of that name.
void RegisterInterfaceFont()
{
    for (const char* name : {"ComicNeue-Regular", "ComicNeue-Bold"}) {
        if (auto bytes = platform::ResourceBytes(name)) {
            const int id = QFontDatabase::addApplicationFontFromData(*bytes);
            if (id >= 0)
                for (const QString& family : QFontDatabase::applicationFontFamilies(id))
                    QFont::insertSubstitution("Comic Sans MS", family);
        }
    }
}

std::vector<std::string> ArgumentsOf(int argc, char** argv)
{
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

}  // namespace

int main(int argc, char** argv)
{
    if (const auto asked = app::AskedAboutItself(ArgumentsOf(argc, argv))) {
        std::fputs((*asked == app::StartRequest::Action::Help ? app::StartUsage() : app::VersionText()).c_str(), stdout);
        return 0;
    }
    QApplication application(argc, argv);
    // Qt has taken its own options out; relative pictures are read before the program folder
    // becomes the current one.
    std::error_code noFolder;
    const app::StartRequest request =
        app::ReadStartArguments(ArgumentsOf(argc, argv), std::filesystem::current_path(noFolder).string());
    if (request.action == app::StartRequest::Action::Refuse) {
        std::fprintf(stderr, "Pictoria: %s\nTry 'Pictoria --help' for what it takes.\n", request.problem.c_str());
        return app::kUsageStatus;
    }
    QGuiApplication::setDesktopFileName("com.torva.Pictoria");  // ties the window to its menu entry
    const foundation::Refusable<app::ProgramFolder> folder = app::EnterProgramFolder();
    if (!folder) {
        platform::ShowMessage(
            {nullptr, folder.Reason(), "Problem:", platform::MessageIcon::Error, platform::MessageButtons::Ok});
        return 1;
    }
    RegisterInterfaceFont();
    CEaselwright program(*folder);
    program.startPictures = request.pictures;
    program.InitInstance();
    return program.ExitCode();
}
