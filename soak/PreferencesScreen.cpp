// The main window on a real display with Preferences opened by its key, held open for a
// screenshot; with --stale, over stored choices that no longer fit. Not part of the suite.
// Usage: preferences_screen SECONDS [--stale]

#include "app/CEaselwrightDlg.h"
#include "app/DialogColours.h"
#include "platform/settings/Preferences.h"
#include "tests/WizardInstallation.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: preferences_screen SECONDS [--stale]\n");
        return 2;
    }
    const int seconds = std::atoi(argv[1]);
    const bool stale = argc > 2 && std::string(argv[2]) == "--stale";
    QApplication application(argc, argv);
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("pictoria-preferences-screen-" + std::to_string(::getpid()));
    fs::remove_all(root);
    if (!LayOutWizardInstallation(root))
        return 1;
    if (stale)
        platform::WriteNewPaintingValues({.style = "Oval", .texture = "Gold", .price = "20000"});
    int status = 0;
    {
        app::DialogColours colours;
        colours.Install();
        CEaselwrightDlg window(app::ProgramFolderAt(QDir::currentPath().toStdString()));
        window.show();
        QTimer::singleShot(1500, &window, [&window] { QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier); });
        QTimer::singleShot(seconds * 1000, [] {
            if (QWidget* open = QApplication::activeModalWidget())
                open->close();
            QCoreApplication::exit(0);
        });
        status = application.exec();
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root);
    return status;
}
