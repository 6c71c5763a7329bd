#include "picture/window/LoadPicture.h"

#include "foundation/RunLog.h"
#include "picture/window/CFileBitmapDialog.h"
#include "picture/window/CJPEGProgress.h"
#include "picture/PictureDecoders.h"
#include "picture/PictureOrientation.h"
#include "picture/TempBitmap.h"
#include "platform/settings/Settings.h"
#include "platform/system/Clock.h"
#include "screen/Screen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>

#include <filesystem>
#include <utility>

namespace picture {

namespace {

bool IsJpeg(const PictureFormat& format) { return format.decode == DecodeJpegPicture; }

void LogOrientation(int orientation)
{
    foundation::WriteLog("Picture orientation applied:");
    foundation::WriteLog(std::to_string(orientation).c_str());
}

void LogSize(const char* label, QSize size)
{
    foundation::WriteLog(label);
    foundation::WriteLog((std::to_string(size.width()) + " x " + std::to_string(size.height())).c_str());
}

// The decoded rows, written bottom row first as the temporary bitmap file; a JPEG's
// under the progress window.
PictureResult<std::string> WriteTempPicture(const QImage& image, const std::string& programFolder, bool jpeg,
                                            QWidget* owner)
{
    std::optional<CJPEGProgress> progress;
    if (jpeg) {
        progress.emplace(owner);
        progress->show();
        progress->SetMessage("Please wait ...");
        progress->SetRange(int(int64_t(image.width()) * image.height() / 10));
        // Let the window appear; user input waits until the load is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        platform::Sleep(2);
    }
    std::string tempPath = programFolder + "/" + kTempBitmapName;
    auto advance = [&](int32_t steps) {
        if (progress)
            progress->Advance(steps);
    };
    if (!WriteTempBitmap(tempPath, image.constBits(), image.width(), image.height(), advance))
        return PictureProblem::NotWritten;
    return tempPath;
}

// The decode with the run log's lines: the kind first; for a JPEG the program folder made
// current for the codec, then the path once the codec is bound.
PictureResult<Picture> DecodeLogged(const PictureSource& source, const std::string& programFolder)
{
    foundation::WriteLog(std::string(source.format->logLine).c_str());
    if (!IsJpeg(*source.format)) {
        foundation::WriteLog(source.path.c_str());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        PictureResult<Picture> decoded = DecodePicture(source);
        QApplication::restoreOverrideCursor();
        return decoded;
    }
    std::error_code ignored;
    std::filesystem::current_path(programFolder, ignored);
    PictureResult<Picture> decoded = DecodePicture(source);
    if (!decoded && decoded.Problem() == PictureProblem::NoCodec)
        foundation::WriteLog("Load PIXLODE Failed!");
    else
        foundation::WriteLog(source.path.c_str());
    return decoded;
}

}  // namespace

PictureResult<WorkingPicture> LoadWorkingPicture(const std::string& path, const std::string& programFolder,
                                                 QWidget* owner)
{
    PictureResult<PictureSource> source = ReadPictureFile(path);
    if (!source)
        return source.Problem();
    const PictureFormat* format = source->format;
    PictureResult<Picture> decoded = DecodeLogged(*source, programFolder);
    if (!decoded)
        return decoded.Problem();
    if (decoded->orientation != kUpright)
        LogOrientation(decoded->orientation);
    if (decoded->fileSize != decoded->image.size()) {
        LogSize("Picture size:", decoded->fileSize);
        LogSize("Picture size used:", decoded->image.size());
    }
    // A bitmap is its own working picture; the codec library and the temporary file are
    // not touched for it.
    if (format->decode == DecodeBmpPicture)
        return WorkingPicture{path, std::move(*decoded)};
    PictureResult<std::string> temp = WriteTempPicture(decoded->image, programFolder, IsJpeg(*format), owner);
    if (!temp)
        return temp.Problem();
    return WorkingPicture{*temp, std::move(*decoded)};
}

namespace {

// The folder last used while it is there, else the user's pictures folder, else home; never
// the program folder that happens to be current.
QString DialogStartFolder(const std::string& lastFolder)
{
    const QString last = QString::fromStdString(lastFolder);
    if (lastFolder != "*" && !last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

// The file the user accepted, or nothing when the dialog was cancelled.
std::optional<QFileInfo> ChooseFile(const PictureRequest& request)
{
    CFileBitmapDialog dialog(request.owner, PictureFilter());
    dialog.setDirectory(DialogStartFolder(request.startFolder));

    if (request.dialogOpen)
        request.dialogOpen(true);
    const bool accepted = request.runDialog ? request.runDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (request.dialogOpen)
        request.dialogOpen(false);
    const QStringList chosen = dialog.selectedFiles();
    if (!accepted || chosen.isEmpty()) {
        foundation::WriteLog("Load bitmap cancelled by user.");
        return std::nullopt;
    }
    return QFileInfo(chosen.front());
}

// The picture path changes only when a picture was loaded, so it always names the picture
// on screen (a failed load used to leave it naming a file that the later steps cannot load).
// `chosen` is the file the picture came from, if any.
void ShowWorkingPicture(PictureResult<WorkingPicture> working, std::optional<std::string> chosen,
                        screen::Screen& screen, LoadedPicture& loaded)
{
    if (!working) {
        loaded.problem = working.Problem();
        return;
    }
    loaded.path = working->path;
    loaded.chosen = std::move(chosen);
    screen.Bitmaps().KeepPicture(working->path, std::move(working->picture.image));
    screen.LoadElement(screen::ElementId::SelectArtPicture, *loaded.path, screen::kPictureLoadPosition);
    loaded.size = screen.ElementSize(screen::ElementId::SelectArtPicture);
}

}  // namespace

LoadedPicture LoadPicture(const PictureRequest& request, screen::Screen& screen)
{
    LoadedPicture loaded;
    const std::optional<QFileInfo> file = ChooseFile(request);
    if (!file)
        return loaded;

    // Qt's dialog leaves the current folder alone; the chosen file's folder is the one
    // remembered, and the program folder stays current for the wizard's relative paths.
    loaded.folder = QDir::cleanPath(file->absolutePath()).toStdString();
    platform::WriteProfileString("Art", "SourcePath", *loaded.folder);
    if (file->fileName().startsWith('*'))
        return loaded;

    const std::string chosenPath = QDir::cleanPath(file->absoluteFilePath()).toStdString();
    ShowWorkingPicture(LoadWorkingPicture(chosenPath, request.programFolder, request.owner), chosenPath, screen,
                       loaded);
    return loaded;
}

LoadedPicture LoadDroppedPicture(const PictureRequest& request, const std::string& path, screen::Screen& screen)
{
    LoadedPicture loaded;
    const QFileInfo file(QString::fromStdString(path));
    loaded.folder = QDir::cleanPath(file.absolutePath()).toStdString();
    platform::WriteProfileString("Art", "SourcePath", *loaded.folder);
    const std::string cleanPath = QDir::cleanPath(file.absoluteFilePath()).toStdString();
    ShowWorkingPicture(LoadWorkingPicture(cleanPath, request.programFolder, request.owner), cleanPath, screen, loaded);
    return loaded;
}

LoadedPicture LoadPastedPicture(const PictureRequest& request, const QImage& image, screen::Screen& screen)
{
    LoadedPicture loaded;
    if (image.isNull()) {
        loaded.problem = PictureProblem::NotAPicture;
        return loaded;
    }
    foundation::WriteLog("Pasted picture");
    LogSize("Picture size:", image.size());
    // Transparent parts over a white ground, as a loaded picture's are.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, image);
    PictureResult<std::string> temp = WriteTempPicture(opaque, request.programFolder, false, request.owner);
    if (!temp) {
        loaded.problem = temp.Problem();
        return loaded;
    }
    Picture pasted;
    pasted.image = std::move(opaque);
    ShowWorkingPicture(WorkingPicture{*temp, std::move(pasted)}, std::nullopt, screen, loaded);
    return loaded;
}

}  // namespace picture
