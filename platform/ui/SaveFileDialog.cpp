#include "platform/ui/SaveFileDialog.h"

#include <QDir>
#include <QFileDialog>

namespace platform {

namespace {
SaveFileHandler& InstalledSaveFileHandler()
{
    static SaveFileHandler handler;
    return handler;
}
}  // namespace

void SetSaveFileHandler(SaveFileHandler handler) { InstalledSaveFileHandler() = std::move(handler); }

std::optional<std::string> AskSaveFileName(const SaveFileRequest& request)
{
    if (InstalledSaveFileHandler())
        return InstalledSaveFileHandler()(request);
    QFileDialog dialog(request.owner);
    dialog.setWindowTitle("Save As");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromStdString(request.filter));
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    dialog.setDirectory(request.folder.empty() ? QDir::currentPath() : QString::fromStdString(request.folder));
    // The overwrite question is asked by the dialog itself unless told otherwise.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace platform
