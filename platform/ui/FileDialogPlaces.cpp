#include "platform/ui/FileDialogPlaces.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QUrl>

namespace platform {

namespace {

class ObjectFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        if (info.isFile() && info.suffix().compare("iff", Qt::CaseInsensitive) == 0)
            return kObjectFileType;
        return QFileIconProvider::type(info);
    }
};

}  // namespace

void FurnishFileDialog(QFileDialog& dialog, const std::vector<std::string>& places)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog does not own its icon provider; one serves every dialog.
    static ObjectFileTypes types;
    dialog.setIconProvider(&types);
    QList<QUrl> sidebar = dialog.sidebarUrls();
    for (const std::string& place : places) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(place));
        if (!place.empty() && QFileInfo(QString::fromStdString(place)).isDir() && !sidebar.contains(url))
            sidebar << url;
    }
    dialog.setSidebarUrls(sidebar);
}

}  // namespace platform
