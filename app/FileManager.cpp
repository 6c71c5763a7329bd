#include "app/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace app {

namespace {

// A file manager that is started for the call takes a moment; one that never answers must
// not hold the window for long.
constexpr int kCallMilliseconds = 3000;

bool AskFileManager(const QFileInfo& file)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString()} << QString();
    return bus.call(call, QDBus::Block, kCallMilliseconds).type() == QDBusMessage::ReplyMessage;
}

// ".../Trash/files", ".../.Trash-UID/files" or ".../.Trash/UID/files": the places a desktop
// trash keeps its files.
bool InATrash(const QString& path)
{
    QDir folder = QFileInfo(path).dir();
    if (folder.dirName() != "files" || !folder.cdUp())
        return false;
    const QString trash = folder.dirName();
    return trash == "Trash" || trash.startsWith(".Trash-") || (folder.cdUp() && folder.dirName() == ".Trash");
}

}  // namespace

foundation::Done MoveToTrash(const std::string& path)
{
    // The home trash lives in the user's data folder. Where that folder is missing Qt takes the
    // current folder for the trash and reports success: the file would land in a "files" folder
    // next to wherever the program was started.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty() && !QFileInfo::exists(data) && QDir().mkpath(data))
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QFile file(QString::fromStdString(path));
    if (!file.moveToTrash())
        return foundation::Done::Refuse(
            file.errorString().toStdString()
            + ". The desktop may have no trash for this folder; the file is left where it is");
    const QString landed = file.fileName();
    if (InATrash(landed))
        return {};
    // Somewhere that is no trash: back where it was, and what was written about it gone.
    if (!QFile::rename(landed, QString::fromStdString(path)))
        return foundation::Done::Refuse("it was moved to \"" + landed.toStdString()
                                        + "\", which is not a trash, and could not be put back");
    const QFileInfo moved(landed);
    const QString info = QDir::cleanPath(moved.absolutePath() + "/../info");
    QFile::remove(info + "/" + moved.fileName() + ".trashinfo");
    QDir().rmdir(info);
    QDir().rmdir(moved.absolutePath());
    return foundation::Done::Refuse("the desktop has no trash for it; the file is left where it is");
}

foundation::Done ShowInFileManager(const std::string& path)
{
    const QFileInfo file(QString::fromStdString(path));
    if (AskFileManager(file) || QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath())))
        return {};
    return foundation::Done::Refuse("No file manager could be opened to show \"" + file.fileName().toStdString()
                                    + "\". It is in the folder\n"
                                    + QDir::toNativeSeparators(file.absolutePath()).toStdString()
                                    + "\n\nOpen that folder in your file manager to find it.");
}

}  // namespace app
