/*
 * Lists the writable documents, pictures and home folders in that order, leaving out any the
 * platform does not report, so the result may be empty.
 */
#include "app/UserFolders.h"

#include <QStandardPaths>

namespace app {

std::vector<std::filesystem::path> UserFolders()
{
    std::vector<std::filesystem::path> folders;
    for (QStandardPaths::StandardLocation location :
         {QStandardPaths::DocumentsLocation, QStandardPaths::PicturesLocation, QStandardPaths::HomeLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty())
            folders.emplace_back(folder.toStdString());
    }
    return folders;
}

}  // namespace app
