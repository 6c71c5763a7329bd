/*
 * Runs the save-as dialog or, when a handler was set with SetSaveFileHandler, hands the request to
 * it instead. The Qt dialog is set up from the request, given side-bar places and an optional
 * note, and reopened until the user cancels or ConfirmReplacingOtherCase accepts the name. That
 * check asks its case-insensitive question through ShowMessage, so a message handler set by tests
 * answers it too.
 */
#include "platform/ui/SaveFileDialog.h"

#include "platform/ui/FileDialogPlaces.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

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
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    FurnishFileDialog(dialog, request.places);
    if (!request.note.empty()) {
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            auto* note = new QLabel(QString::fromStdString(request.note), &dialog);
            note->setWordWrap(true);
            // The note takes a new row under everything else and spans every column of the grid; a
            // dialog whose layout is not a grid gets no note.
            grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    // The overwrite question is asked by the dialog itself unless told otherwise; it knows
    // only the exact name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // A "No" to the case question reopens the dialog rather than cancelling the whole save.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const std::string chosen = dialog.selectedFiles().front().toStdString();
        if (ConfirmReplacingOtherCase(chosen, request.owner))
            return chosen;
    }
}

bool ConfirmReplacingOtherCase(const std::string& path, QWidget* owner)
{
    const QFileInfo chosen(QString::fromStdString(path));
    // An exact match was already confirmed by the dialog's own question. A link whose target is
    // gone reports exists() false but isSymLink() true, so it also counts as present and is not
    // compared by case.
    if (chosen.exists() || chosen.isSymLink())
        return true;
    const QStringList names =
        chosen.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Choosing "Photo.IFF" beside an existing "photo.iff" matches here, and the question names
    // "photo.iff"; the first match decides.
    for (const QString& name : names) {
        if (name.compare(chosen.fileName(), Qt::CaseInsensitive) != 0)
            continue;
        // The words of the dialog's own question.
        const MessageRequest question{owner, name.toStdString() + " already exists.\nDo you want to replace it?",
                                      "Confirm Save As", MessageIcon::Warning, MessageButtons::YesNo};
        return ShowMessage(question) == MessageResult::Yes;
    }
    return true;
}

}  // namespace platform
