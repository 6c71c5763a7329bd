#include "platform/system/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

bool ShellOpen(const std::string& document)
{
    QString path = QString::fromStdString(document);
    path.replace('\\', '/');
    QFileInfo info(path);
    if (!info.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

}  // namespace platform
