#include "app/CEaselwright.h"
#include "app/ProgramFolder.h"
#include "platform/resources/Resources.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QFontDatabase>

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

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName("com.torva.Pictoria");  // ties the window to its menu entry
    const foundation::Refusable<app::ProgramFolder> folder = app::EnterProgramFolder();
    if (!folder) {
        platform::ShowMessage(
            {nullptr, folder.Reason(), "Problem:", platform::MessageIcon::Error, platform::MessageButtons::Ok});
        return 1;
    }
    RegisterInterfaceFont();
    CEaselwright program(*folder);
    program.InitInstance();
    return program.ExitCode();
}
