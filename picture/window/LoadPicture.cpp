#include "picture/window/LoadPicture.h"

#include "foundation/RunLog.h"
#include "picture/window/CFileBitmapDialog.h"
#include "picture/window/CJPEGProgress.h"
#include "picture/PictureDecoders.h"
#include "picture/PictureOrientation.h"
#include "picture/TempBitmap.h"
#include "platform/settings/Settings.h"
#include "platform/system/Clock.h"
#include "platform/ui/FileDialogPlaces.h"
#include "screen/Screen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <filesystem>
#include <memory>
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

// While a picture loads, the user's input goes to the loading window alone. What is aimed
// at the other windows is dropped: kept until the load is over, a click on Next would run
// on whatever picture the load left.
class InputGate : public QObject {
public:
    InputGate()
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->installEventFilter(this);
    }
    ~InputGate() override
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeEventFilter(this);
    }
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(target);
        return widget && IsInput(event->type()) && !qobject_cast<CJPEGProgress*>(widget->window());
    }

private:
    static bool IsInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::Drop: return true;
        default: return false;
        }
    }
};

// The loading window ("Loading JPEG" for a JPEG, "Loading HEIC" and so on for the others):
// the decode moves the bar through its first three quarters, or to and fro where the decoder
// cannot tell how far it is, and writing the temporary bitmap through the rest.
class LoadingWindow {
public:
    LoadingWindow(QWidget* owner, const PictureFormat& format)
        : m_window(owner)
    {
        if (!IsJpeg(format))
            m_window.setWindowTitle("Loading " + QString::fromUtf8(format.name.data(), qsizetype(format.name.size())));
        m_window.show();
        m_window.SetMessage("Please wait ...");
        m_window.SetRange(kSteps);
        // Let the window appear.
        QCoreApplication::processEvents();
        platform::Sleep(2);
    }

    bool Cancelled() const { return m_window.Cancelled(); }
    CJPEGProgress& Window() { return m_window; }

    void Decoding(int32_t done, int32_t total)
    {
        if (total > 0)
            MoveTo(int64_t(std::clamp(done, 0, total)) * kDecodeSteps / total);
    }
    // A decoder that cannot tell how far it is: the bar moves to and fro until the writing.
    void Busy()
    {
        m_window.SetBusy();
        m_busy = true;
    }
    void StartWriting(int64_t steps)
    {
        // The temporary file may hold the picture shown now: a write begun is finished.
        m_window.OfferCancel(false);
        m_writeSteps = std::max<int64_t>(steps, 1);
        if (m_busy) {
            m_window.SetRange(kSteps);
            m_window.Advance(kDecodeSteps);
            m_at = kDecodeSteps;
            m_busy = false;
        }
    }
    void Written(int32_t steps)
    {
        m_written += steps;
        MoveTo(kDecodeSteps + std::min(m_written, m_writeSteps) * (kSteps - kDecodeSteps) / m_writeSteps);
    }

private:
    static constexpr int kSteps = 1000;
    static constexpr int kDecodeSteps = 750;

    void MoveTo(int64_t value)
    {
        if (value <= m_at || Cancelled())
            return;
        const int shown = m_window.Bar()->value();
        m_window.Advance(int(value - m_at));
        m_at = value;
        // The bar paints at once, but the display hears of it only when the program's
        // requests are sent. Timers wait until the load is over; Cancel is heard here.
        if (m_window.Bar()->value() != shown)
            QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    }

    CJPEGProgress m_window;
    bool m_busy = false;
    int64_t m_at = 0;
    int64_t m_writeSteps = 1;
    int64_t m_written = 0;
};

// The decoded rows, written bottom row first as the temporary bitmap file, the window (if
// any) hearing how far the writing is.
PictureResult<std::string> WriteTempPicture(const QImage& image, const std::string& programFolder,
                                            LoadingWindow* window)
{
    if (window)
        window->StartWriting(int64_t(image.width()) * image.height() / 10);
    std::string tempPath = programFolder + "/" + kTempBitmapName;
    auto advance = [&](int32_t steps) {
        if (window)
            window->Written(steps);
    };
    if (!WriteTempBitmap(tempPath, image.constBits(), image.width(), image.height(), advance))
        return PictureProblem::NotWritten;
    return tempPath;
}

// Decoders that cannot tell how far they are (a phone's HEIC takes seconds) run on a worker
// thread while the window's timers go on; one that takes more than a moment gets the loading
// window, its bar moving to and fro. A cancelled decode (nothing) is left to finish on its
// own with the source it was given, and its result is dropped.
std::optional<PictureResult<Picture>> DecodeAway(PictureSource source, std::optional<LoadingWindow>& window,
                                                 QWidget* owner)
{
    constexpr int kMomentMs = 250;
    struct Decode {
        PictureSource source;
        std::optional<PictureResult<Picture>> result;
    };
    const PictureFormat& format = *source.format;
    auto decode = std::make_shared<Decode>(Decode{std::move(source), std::nullopt});
    QEventLoop waiting;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &waiting, &QEventLoop::quit);
    QTimer slow;
    slow.setSingleShot(true);
    QObject::connect(&slow, &QTimer::timeout, &waiting, [&] {
        window.emplace(owner, format);
        window->Busy();
        QObject::connect(&window->Window(), &CJPEGProgress::cancelled, &waiting, &QEventLoop::quit);
    });
    watcher.setFuture(QtConcurrent::run([decode] { decode->result.emplace(DecodePicture(decode->source)); }));
    slow.start(kMomentMs);
    if (!watcher.isFinished())
        waiting.exec();
    if (window && window->Cancelled())
        return std::nullopt;
    watcher.waitForFinished();
    return std::move(decode->result);
}

// The decode with the run log's lines: the kind first; for a JPEG the path once the codec is
// bound. Nothing when the user cancelled it.
std::optional<PictureResult<Picture>> DecodeLogged(PictureSource source, const std::string& codecLibrary,
                                                   const DecodeProgress& progress,
                                                   std::optional<LoadingWindow>& window, QWidget* owner)
{
    foundation::WriteLog(std::string(source.format->logLine).c_str());
    if (!IsJpeg(*source.format)) {
        foundation::WriteLog(source.path.c_str());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        std::optional<PictureResult<Picture>> decoded = DecodeAway(std::move(source), window, owner);
        QApplication::restoreOverrideCursor();
        return decoded;
    }
    PictureResult<Picture> decoded = DecodePicture(source, codecLibrary, kWorkingPicturePixels, progress);
    if (!decoded && decoded.Reason().problem == PictureProblem::NoCodec)
        foundation::WriteLog("Load PIXLODE Failed!");
    else
        foundation::WriteLog(source.path.c_str());
    // The codec's decode cannot be stopped half-way; a cancel heard meanwhile drops its result.
    if (window && window->Cancelled())
        return std::nullopt;
    return decoded;
}

}  // namespace

PictureResult<WorkingPicture> LoadWorkingPicture(const std::string& path, const std::string& programFolder,
                                                 QWidget* owner, const std::string& codecLibrary)
{
    PictureResult<PictureSource> source = ReadPictureFile(path);
    if (!source)
        return source.Reason();
    const PictureFormat* format = source->format;
    const InputGate gate;
    // A JPEG loads under the progress window, shown before the decode so its bar moves with it.
    std::optional<LoadingWindow> window;
    DecodeProgress progress;
    if (IsJpeg(*format)) {
        window.emplace(owner, *format);
        progress = [&window](int32_t done, int32_t total) { window->Decoding(done, total); };
    }
    std::optional<PictureResult<Picture>> logged =
        DecodeLogged(std::move(*source), codecLibrary.empty() ? programFolder + "/libpixlode.so" : codecLibrary,
                     progress, window, owner);
    if (!logged) {
        foundation::WriteLog("Loading the picture cancelled by user.");
        return WorkingPicture{{}, {}, true};
    }
    PictureResult<Picture>& decoded = *logged;
    if (!decoded)
        return decoded.Reason();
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
    PictureResult<std::string> temp = WriteTempPicture(decoded->image, programFolder, window ? &*window : nullptr);
    if (!temp)
        return temp.Reason();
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
    platform::FurnishFileDialog(dialog, request.places);
    dialog.setDirectory(DialogStartFolder(request.startFolder));

    if (request.busy)
        request.busy(true);
    const bool accepted = request.runDialog ? request.runDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (request.busy)
        request.busy(false);
    const QStringList chosen = dialog.selectedFiles();
    if (!accepted || chosen.isEmpty()) {
        foundation::WriteLog("Load bitmap cancelled by user.");
        return std::nullopt;
    }
    return QFileInfo(chosen.front());
}

// The window waits while the picture loads: its timers may run meanwhile.
PictureResult<WorkingPicture> LoadWhileBusy(const PictureRequest& request, const std::string& path)
{
    if (request.busy)
        request.busy(true);
    PictureResult<WorkingPicture> working =
        LoadWorkingPicture(path, request.programFolder, request.owner, request.codecLibrary);
    if (request.busy)
        request.busy(false);
    return working;
}

// The picture path changes only when a picture was loaded, so it always names the picture
// on screen (a failed load used to leave it naming a file that the later steps cannot load).
// `chosen` is the file the picture came from, if any.
void ShowWorkingPicture(PictureResult<WorkingPicture> working, std::optional<std::string> chosen,
                        screen::Screen& screen, LoadedPicture& loaded)
{
    if (!working) {
        loaded.problem = working.Reason().problem;
        loaded.problemText = ProblemText(working.Reason());
        return;
    }
    if (working->cancelled)
        return;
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
    ShowWorkingPicture(LoadWhileBusy(request, chosenPath), chosenPath, screen, loaded);
    return loaded;
}

LoadedPicture LoadDroppedPicture(const PictureRequest& request, const std::string& path, screen::Screen& screen)
{
    LoadedPicture loaded;
    const QFileInfo file(QString::fromStdString(path));
    loaded.folder = QDir::cleanPath(file.absolutePath()).toStdString();
    platform::WriteProfileString("Art", "SourcePath", *loaded.folder);
    const std::string cleanPath = QDir::cleanPath(file.absoluteFilePath()).toStdString();
    ShowWorkingPicture(LoadWhileBusy(request, cleanPath), cleanPath, screen, loaded);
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
    PictureResult<std::string> temp = WriteTempPicture(opaque, request.programFolder, nullptr);
    if (!temp) {
        loaded.problem = temp.Reason().problem;
        return loaded;
    }
    Picture pasted;
    pasted.image = std::move(opaque);
    ShowWorkingPicture(WorkingPicture{*temp, std::move(pasted)}, std::nullopt, screen, loaded);
    return loaded;
}

}  // namespace picture
