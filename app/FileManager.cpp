#include "app/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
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

}  // namespace

bool ShowInFileManager(const std::string& path)
{
    const QFileInfo file(QString::fromStdString(path));
    return AskFileManager(file) || QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()));
}

}  // namespace app
