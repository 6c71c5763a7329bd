#include "picture/LoadPicture.h"

#include "foundation/GAlloc.h"
#include "foundation/RunLog.h"
#include "picture/CFileBitmapDialog.h"
#include "picture/CJPEGProgress.h"
#include "picture/CodecBinding.h"
#include "picture/CodecStreams.h"
#include "picture/TempBitmap.h"
#include "pixlode/PixlodeApi.h"
#include "platform/settings/Settings.h"
#include "platform/system/Clock.h"
#include "screen/Screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

namespace picture {

namespace {

FileDialogRunner& DialogRunner()
{
    static FileDialogRunner runner;
    return runner;
}

void LoadPictureElement(const std::string& path)
{
    screen::LoadElement(kPictureElement, path, kPictureX, kPictureY);
}

// Owners for what one decode opens, released in reverse order on every path.
struct CodecSession {
    ~CodecSession() { UnbindCodec(); }
};

struct StreamCloser {
    void operator()(void* stream) const { StreamClose(stream); }
};

struct PictureCloser {
    void operator()(void* picture) const { PixlodeClose(picture); }
};

struct GuardedBlockRelease {
    void operator()(void* block) const { gfree(block); }
};

int32_t DescriptionWord(const void* description, int index)
{
    int32_t value;
    std::memcpy(&value, static_cast<const unsigned char*>(description) + 4 * index, 4);
    return value;
}

std::unique_ptr<uint8_t[]> TryAllocate(size_t bytes)
{
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]);
}

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

}  // namespace

void SetFileDialogRunner(FileDialogRunner runner)
{
    DialogRunner() = std::move(runner);
}

std::optional<std::string> LoadJpegPicture(const std::string& jpegPath, const std::string& programFolder,
                                           QWidget* owner)
{
    std::error_code ignored;
    std::filesystem::current_path(programFolder, ignored);
    if (BindCodec() == 0) {
        foundation::WriteLog("Load PIXLODE Failed!");
        return std::nullopt;
    }
    CodecSession session;

    char zeros[256] = {};
    std::unique_ptr<void, StreamCloser> stream(PixlodeGopen(jpegPath.c_str(), zeros));
    foundation::WriteLog(jpegPath.c_str());
    if (!stream || PixlodeIs(stream.get()) == 0)
        return std::nullopt;

    void* about = PixlodeAbout();
    if (about)
        PixlodeGet();
    gfree(about);

    void* handle = nullptr;
    PixlodeOpen(&handle, stream.get(), jpegPath.c_str());
    std::unique_ptr<void, PictureCloser> picture(handle);
    if (!picture)
        return std::nullopt;
    std::unique_ptr<void, GuardedBlockRelease> description(PixlodeInfo(picture.get(), 0));
    if (!description)
        return std::nullopt;

    const int32_t width = DescriptionWord(description.get(), kPixlodeWidthWord);
    const int32_t height = DescriptionWord(description.get(), kPixlodeHeightWord);
    const int32_t bits = DescriptionWord(description.get(), kPixlodeBitsWord);
    // The copy takes 32-bit pixels, and every size of the bitmap file is a 32-bit field.
    if (width <= 0 || height <= 0 || bits != 32 ||
        int64_t(width) * height * 4 > int64_t(INT32_MAX) - kTempBitmapPixelOffset)
        return std::nullopt;
    if (!PictureSizeAllowed(width, height))
        return std::nullopt;
    const int32_t pitch = width * 4;
    const uint32_t imageSize = uint32_t(height) * uint32_t(pitch);

    // The loader owns the pixel buffer: the guarded allocator never releases blocks of
    // 100 MB or more, and pictures from today's cameras pass that size.
    auto pixels = TryAllocate(imageSize);
    if (!pixels)
        return std::nullopt;
    bool decoded = PixlodeRead(picture.get(), description.get(), pixels.get(), pitch) != 0;
    picture.reset();
    stream.reset();
    if (!decoded)
        return std::nullopt;

    const TempBitmapHeaders headers = MakeTempBitmapHeaders(width, height, imageSize);
    {
        CJPEGProgress progress(owner);
        progress.show();
        progress.SetMessage("Please wait ...");
        progress.SetRange(int(int64_t(width) * height / 10));
        // Let the window appear; user input waits until the load is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        platform::Sleep(2);
        // The bitmap's rows are the decoded ones turned upside down; turning them in place
        // spares a second copy of a camera-sized picture.
        FlipRowsInPlace(pixels.get(), width, height, [&](int32_t steps) { progress.Advance(steps); });
    }

    std::string tempPath = programFolder + "/" + kTempBitmapName;
    if (!WriteTempBitmap(tempPath, headers, pixels.get(), imageSize))
        return std::nullopt;
    return tempPath;
}

void LoadPicture(const PictureLoadTarget& target)
{
    CFileBitmapDialog dialog(target.owner, kPictureFilter);
    if (target.lastPictureFolder != "*")
        dialog.setDirectory(QString::fromStdString(target.lastPictureFolder));

    target.busy = true;
    bool accepted = DialogRunner() ? DialogRunner()(dialog) : dialog.exec() == QDialog::Accepted;
    target.busy = false;
    const QStringList chosen = dialog.selectedFiles();
    if (!accepted || chosen.isEmpty()) {
        foundation::WriteLog("Load bitmap cancelled by user.");
        return;
    }

    // The working picture path changes only when a picture was loaded, so it always
    // names the picture on screen (a failed load used to leave it naming a file that
    // the later steps cannot load).
    const QFileInfo file(chosen.front());
    const std::string chosenPath = QDir::cleanPath(file.absoluteFilePath()).toStdString();
    const std::string extension = Upper(file.suffix().toStdString());
    // Qt's dialog leaves the current folder alone; the chosen file's folder is the one
    // remembered, and the program folder stays current for the wizard's relative paths.
    target.lastPictureFolder = QDir::cleanPath(file.absolutePath()).toStdString();
    platform::WriteProfileString("Art", "SourcePath", target.lastPictureFolder);

    if (file.fileName().startsWith('*'))
        return;

    if (extension == "BMP") {
        foundation::WriteLog("Load Bitmap Image:");
        foundation::WriteLog(chosenPath.c_str());
        // A file that is no bitmap would empty the picture element; the previous
        // picture stays instead.
        if (LoadBitmapFile(file.absoluteFilePath()).isNull())
            return;
        target.workingPicture = chosenPath;
        LoadPictureElement(target.workingPicture);
        return;
    }
    if (extension != "JPG")
        return;

    foundation::WriteLog("Load JPEG Image:");
    std::optional<std::string> tempPath = LoadJpegPicture(chosenPath, target.programFolder, target.owner);
    if (!tempPath)
        return;
    target.workingPicture = *tempPath;
    LoadPictureElement(target.workingPicture);
}

}  // namespace picture
