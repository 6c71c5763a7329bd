#include "platform/ui/FileDialogPlaces.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <filesystem>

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

// Lists dot-folders only where they lead to a place; the order stays the file system
// model's (folders first), not the proxy's own sort by name.
class HiddenOnTheWay : public QSortFilterProxyModel {
public:
    HiddenOnTheWay(const std::vector<std::string>& shown, QObject* parent)
        : QSortFilterProxyModel(parent)
    {
        for (const std::string& folder : shown)
            m_shown << QString::fromStdString(folder);
    }

    void sort(int column, Qt::SortOrder order) override
    {
        if (sourceModel())
            sourceModel()->sort(column, order);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        return !files->fileName(index).startsWith('.') || m_shown.contains(files->filePath(index));
    }

private:
    QStringList m_shown;
};

}  // namespace

std::vector<std::string> HiddenFoldersOnTheWay(const std::vector<std::string>& places)
{
    std::vector<std::string> hidden;
    for (const std::string& place : places) {
        std::filesystem::path way;
        for (const std::filesystem::path& part : std::filesystem::path(place).lexically_normal()) {
            way /= part;
            const std::string name = part.string();
            const bool dotFolder = name.size() > 1 && name[0] == '.' && name != "..";
            if (dotFolder && std::ranges::find(hidden, way.string()) == hidden.end())
                hidden.push_back(way.string());
        }
    }
    return hidden;
}

void FurnishFileDialog(QFileDialog& dialog, const std::vector<std::string>& places)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog does not own its icon provider; one serves every dialog.
    static ObjectFileTypes types;
    dialog.setIconProvider(&types);
    // Made afresh each time: the dialog remembers its side bar between runs, and a place
    // that has gone (a prefix removed) would stay in it, greyed.
    QList<QUrl> sidebar{QUrl("file:")};
    auto add = [&sidebar](const QString& folder) {
        const QUrl url = QUrl::fromLocalFile(folder);
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && !sidebar.contains(url))
            sidebar << url;
    };
    for (QStandardPaths::StandardLocation location :
         {QStandardPaths::HomeLocation, QStandardPaths::DocumentsLocation, QStandardPaths::PicturesLocation})
        add(QStandardPaths::writableLocation(location));
    for (const std::string& place : places)
        add(QString::fromStdString(place));
    dialog.setSidebarUrls(sidebar);
    // Wide enough to tell the places apart by name.
    constexpr int kSidebarWidth = 190;
    if (auto* splitter = dialog.findChild<QSplitter*>("splitter"); splitter && splitter->count() == 2)
        splitter->setSizes({kSidebarWidth, std::max(splitter->width() - kSidebarWidth, kSidebarWidth)});
    if (const std::vector<std::string> hidden = HiddenFoldersOnTheWay(places); !hidden.empty()) {
        dialog.setFilter(dialog.filter() | QDir::Hidden);
        dialog.setProxyModel(new HiddenOnTheWay(hidden, &dialog));
    }
}

}  // namespace platform
