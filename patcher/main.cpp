/*
 * Starts the patcher: gives the application the Fusion style, the dialog palette and the program
 * icon, then runs the patch dialog, taking the new program from the current folder.
 */
#include <QApplication>
#include <QDir>
#include <QStyleFactory>

#include "Artwork.h"
#include "CPatcherDlg.h"
#include "DialogLook.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("com.torva.PictoriaPatcher"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DialogPalette());
    QApplication::setWindowIcon(ProgramIcon());

    CPatcherDlg dialog({QDir::currentPath(), MachineSettingsFile(), UserSettingsFile(), StandardProgramFolders()});
    dialog.exec();
    return 0;
}
