/*
 * Opens documents through the desktop, unless a handler set with SetShellHandler takes the call
 * instead.
 */
#include "platform/system/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

namespace {
ShellHandler& Handler()
{
    // A function-local static is constructed on first use, so it exists whenever either function
    // runs.
    static ShellHandler handler;
    return handler;
}
}  // namespace

void SetShellHandler(ShellHandler handler) { Handler() = std::move(handler); }

bool ShellOpen(const std::string& document)
{
    if (Handler())
        return Handler()(document);
    QString path = QString::fromStdString(document);
    // Windows-style backslash names are turned into slash paths. A path that does not exist
    // returns false without asking the desktop.
    path.replace('\\', '/');
    QFileInfo info(path);
    if (!info.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

}  // namespace platform
