/*
 * Routes pictures that arrive by drop, paste, the command line or the recent-pictures menu. Data
 * holding neither a local file as its first address nor an image is refused with a message that
 * names what it did hold. Several local files that are dropped or named make a batch through
 * MakePaintingBatch. A single picture goes to the picture page, after moving to the picture step
 * where that is needed. TakesDroppedPicture and TakesPastedPicture tell the window in which steps
 * TakePicture may be called.
 */
#include "app/PictureIntake.h"

#include "app/PictureBatch.h"
#include "app/RecentPictures.h"
#include "app/pages/PageHost.h"
#include "app/pages/PicturePage.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <string>

namespace app {

namespace {

std::vector<std::string> LocalFiles(const QMimeData& data)
{
    std::vector<std::string> files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    return files;
}

// Only the first address is checked. Image data counts as a picture even when no file comes with
// it.
bool HoldsPicture(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    return (!urls.isEmpty() && urls.front().isLocalFile()) || data.hasImage();
}

std::string NoPictureText(const QMimeData& data, Intake intake)
{
    const bool pasted = intake == Intake::Pasted;
    // Reaching this point means any first address is not local and there is no image, so any
    // address at all is described as a web address before text is considered.
    const char* what = !data.urls().isEmpty() ? "a web address, not a picture file on this computer"
        : data.hasText()                      ? "text, not a picture or a picture file"
                                              : "no picture and no picture file";
    std::string text = std::string(pasted ? "What you pasted is " : "What you dropped is ") + what + ".\n\n";
    text += pasted ? "Copy a picture, or a picture file in the file manager, and paste again; or click Load Picture."
                   : "Drop a picture file from the file manager, or click Load Picture.";
    return text;
}

}  // namespace

bool TakesDroppedPicture(Step step) { return step == Step::Style || step == Step::Picture || step == Step::Crop; }

bool TakesPastedPicture(Step step) { return step == Step::Picture || step == Step::Crop; }

void TakePicture(const QMimeData& data, Intake intake, Step step, PageHost& host, PicturePage& picturePage,
                 WizardPage& cropPage)
{
    if (!HoldsPicture(data)) {
        const platform::MessageRequest message{host.Owner(), NoPictureText(data, intake), "Pictoria",
                                               platform::MessageIcon::Warning};
        // The warning is shown while the host is busy, like the other dialogs here.
        host.WhileBusy([&] { platform::ShowMessage(message); });
        return;
    }
    if (intake == Intake::Dropped) {
        // Only drops make a batch; a paste goes on to the picture page even when it holds several
        // files.
        if (const std::vector<std::string> files = LocalFiles(data); files.size() > 1) {
            MakePaintingBatch(files, host);
            return;
        }
    }
    // Dropping in the style step moves to the picture step before the load.
    if (step == Step::Style)
        host.GoToStep(Step::Picture);
    // In the crop step, the crop page is entered again only when the load succeeded, so a failed
    // load leaves the current crop alone.
    if (picturePage.LoadFrom(data) && step == Step::Crop) {
        cropPage.Enter();
        host.Refresh();
    }
}

void OpenPictures(const std::vector<std::string>& paths, PageHost& host, PicturePage& picturePage)
{
    // Several paths go to the batch without any change of step.
    if (paths.size() > 1) {
        MakePaintingBatch(paths, host);
        return;
    }
    if (paths.empty())
        return;
    host.GoToStep(Step::Picture);
    picturePage.LoadFile(paths.front());
}

void OfferRecentPictures(PageHost& host, PicturePage& picturePage, const QPoint& where)
{
    QMenu menu(host.Owner());
    menu.setObjectName("recentPictures");
    menu.setToolTipsVisible(true);
    const std::vector<std::string> recent = RecentPictures();
    for (const std::string& path : recent) {
        const QString file = QString::fromStdString(path);
        QAction* action = menu.addAction(QFileInfo(file).fileName());
        action->setToolTip(file);
        action->setData(file);
    }
    if (recent.empty())
        menu.addAction("No pictures opened yet")->setEnabled(false);
    QAction* chosen = nullptr;
    host.WhileBusy([&] { chosen = menu.exec(where); });
    // Only actions that carry a path load anything; the disabled placeholder has none, and closing
    // the menu gives no action.
    if (chosen && chosen->data().isValid())
        picturePage.LoadFile(chosen->data().toString().toStdString());
}

}  // namespace app
