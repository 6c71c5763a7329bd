#include "picture/LoadPicture.h"

#include "foundation/GAlloc.h"
#include "foundation/RunLog.h"
#include "picture/CFileBitmapDialog.h"
#include "picture/CJPEGProgress.h"
#include "picture/CodecBinding.h"
#include "picture/CodecStreams.h"
#include "picture/ExifOrientation.h"
#include "picture/PictureImport.h"
#include "picture/PictureKind.h"
#include "picture/PictureOrientation.h"
#include "picture/TempBitmap.h"
#include "pixlode/PixlodeApi.h"
#include "platform/settings/Settings.h"
#include "platform/system/Clock.h"
#include "screen/Screen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>
#include <variant>

namespace picture {

namespace {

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

void LogOrientation(int orientation)
{
    foundation::WriteLog("Picture orientation applied:");
    foundation::WriteLog(std::to_string(orientation).c_str());
}

}  // namespace

const char* ProblemText(PictureProblem problem)
{
    switch (problem) {
    case PictureProblem::Damaged: return "The file is damaged or incomplete.";
    case PictureProblem::NotAPicture: return "The file is not a BMP, JPEG, PNG, WebP or TIFF picture.";
    case PictureProblem::TooLarge: return "The picture is too large.";
    case PictureProblem::UnreadableKind:
        return "It is a kind of JPEG picture that Pictoria cannot read (CMYK colours, as printing programs save "
               "them). Save it again as an ordinary RGB JPEG or as a BMP file.";
    case PictureProblem::NoCodec:
        return "Pictoria's JPEG reader (libpixlode) is missing from the program folder or would not start.";
    case PictureProblem::NotWritten:
        return "Pictoria could not write its working copy of the picture (PCStemp.bmp) in the program folder.";
    }
    return "";
}

bool IsJpegName(const std::string& fileName) { return KindOfPicture(fileName) == PictureKind::Jpeg; }

namespace {

// Decoded rows, top row first, turned bottom row first under the progress window and
// written as the temporary bitmap file.
std::variant<std::string, PictureProblem> WriteTempPicture(uint8_t* pixels, int32_t width, int32_t height,
                                                           uint32_t imageSize, const std::string& programFolder,
                                                           QWidget* owner)
{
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
        FlipRowsInPlace(pixels, width, height, [&](int32_t steps) { progress.Advance(steps); });
    }

    std::string tempPath = programFolder + "/" + kTempBitmapName;
    if (!WriteTempBitmap(tempPath, headers, pixels, imageSize))
        return PictureProblem::NotWritten;
    return tempPath;
}

// The decode itself; the caller binds the codec around it.
std::variant<std::string, PictureProblem> DecodeJpeg(const std::string& jpegPath, const std::string& programFolder,
                                                     QWidget* owner)
{
    char zeros[256] = {};
    std::unique_ptr<void, StreamCloser> stream(PixlodeGopen(jpegPath.c_str(), zeros));
    foundation::WriteLog(jpegPath.c_str());
    if (!stream)
        return PictureProblem::Damaged;
    if (PixlodeIs(stream.get()) == 0)
        return PictureProblem::NotAPicture;

    void* about = PixlodeAbout();
    if (about)
        PixlodeGet();
    gfree(about);

    void* handle = nullptr;
    PixlodeOpen(&handle, stream.get(), jpegPath.c_str());
    std::unique_ptr<void, PictureCloser> picture(handle);
    if (!picture)
        return PictureProblem::Damaged;
    std::unique_ptr<void, GuardedBlockRelease> description(PixlodeInfo(picture.get(), 0));
    if (!description)
        return PictureProblem::Damaged;

    int32_t width = DescriptionWord(description.get(), kPixlodeWidthWord);
    int32_t height = DescriptionWord(description.get(), kPixlodeHeightWord);
    const int32_t bits = DescriptionWord(description.get(), kPixlodeBitsWord);
    if (width <= 0 || height <= 0 || bits != 32)
        return PictureProblem::Damaged;
    // Every size of the bitmap file is a 32-bit field, and no allocation goes beyond the
    // picture limit, whatever library answers to the codec's name.
    if (int64_t(width) * height * 4 > int64_t(INT32_MAX) - kTempBitmapPixelOffset || !PictureSizeAllowed(width, height))
        return PictureProblem::TooLarge;
    const int32_t pitch = width * 4;
    const uint32_t imageSize = uint32_t(height) * uint32_t(pitch);

    // The loader owns the pixel buffer: the guarded allocator never releases blocks of
    // 100 MB or more, and pictures from today's cameras pass that size.
    auto pixels = TryAllocate(imageSize);
    if (!pixels)
        return PictureProblem::TooLarge;
    bool decoded = PixlodeRead(picture.get(), description.get(), pixels.get(), pitch) != 0;
    picture.reset();
    stream.reset();
    if (!decoded) {
        const int32_t space = DescriptionWord(description.get(), kPixlodeColourSpaceWord);
        const bool inks = space == kPixlodeColourSpaceCmyk || space == kPixlodeColourSpaceYcck;
        return inks ? PictureProblem::UnreadableKind : PictureProblem::Damaged;
    }

    // A photo taken on its side is stored that way and tagged; it is shown upright.
    if (const int orientation = ReadExifOrientation(jpegPath); orientation != kUpright) {
        auto upright = TryAllocate(imageSize);
        if (!upright)
            return PictureProblem::TooLarge;
        OrientPixels(pixels.get(), width, height, orientation, upright.get());
        pixels = std::move(upright);
        if (SwapsSides(orientation))
            std::swap(width, height);
        LogOrientation(orientation);
    }

    return WriteTempPicture(pixels.get(), width, height, imageSize, programFolder, owner);
}

}  // namespace

std::optional<std::string> LoadJpegPicture(const std::string& jpegPath, const std::string& programFolder,
                                           QWidget* owner, PictureProblem* problem)
{
    auto fail = [problem](PictureProblem why) -> std::optional<std::string> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    std::error_code ignored;
    std::filesystem::current_path(programFolder, ignored);
    if (BindCodec() == 0) {
        foundation::WriteLog("Load PIXLODE Failed!");
        return fail(PictureProblem::NoCodec);
    }
    CodecSession session;
    std::variant<std::string, PictureProblem> result = DecodeJpeg(jpegPath, programFolder, owner);
    if (auto* why = std::get_if<PictureProblem>(&result))
        return fail(*why);
    return std::get<std::string>(std::move(result));
}

std::optional<std::string> ImportPicture(const std::string& path, const std::string& programFolder,
                                         PictureProblem* problem)
{
    std::variant<ImportedImage, PictureProblem> read = ReadImportedImage(QString::fromStdString(path));
    ImportedImage* imported = std::get_if<ImportedImage>(&read);
    if (!imported) {
        if (problem)
            *problem = std::get<PictureProblem>(read);
        return std::nullopt;
    }
    if (imported->orientation != kUpright)
        LogOrientation(imported->orientation);
    std::optional<std::string> tempPath = WriteImportedBitmap(imported->image, programFolder);
    if (!tempPath && problem)
        *problem = PictureProblem::NotWritten;
    return tempPath;
}

namespace {

// The file the user accepted, or nothing when the dialog was cancelled.
std::optional<QFileInfo> ChooseFile(const PictureRequest& request)
{
    CFileBitmapDialog dialog(request.owner, kPictureFilter);
    if (request.startFolder != "*")
        dialog.setDirectory(QString::fromStdString(request.startFolder));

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

// Whether a file refused by the bitmap reader is a damaged bitmap or no bitmap at all.
PictureProblem BitmapProblem(const QString& path)
{
    QFile file(path);
    const bool bitmap = file.open(QIODevice::ReadOnly) && file.read(2) == "BM";
    return bitmap ? PictureProblem::Damaged : PictureProblem::NotAPicture;
}

// The bitmap file that shows the chosen file (the file itself or the temporary bitmap), or
// why there is none.
std::variant<std::string, PictureProblem> BitmapFor(const QFileInfo& file, const PictureRequest& request,
                                                    screen::Screen& screen)
{
    const std::string chosenPath = QDir::cleanPath(file.absoluteFilePath()).toStdString();
    const PictureKind kind = KindOfPicture(file.fileName().toStdString());
    if (kind == PictureKind::Bitmap) {
        foundation::WriteLog("Load Bitmap Image:");
        foundation::WriteLog(chosenPath.c_str());
        // A file that is no bitmap would empty the picture element; the previous
        // picture stays instead.
        if (LoadBitmapFile(file.absoluteFilePath()).isNull())
            return BitmapProblem(file.absoluteFilePath());
        return chosenPath;
    }
    PictureProblem problem{};
    std::optional<std::string> tempPath;
    if (kind == PictureKind::Jpeg) {
        foundation::WriteLog("Load JPEG Image:");
        tempPath = LoadJpegPicture(chosenPath, request.programFolder, request.owner, &problem);
    } else if (ImportedThroughQt(kind)) {
        foundation::WriteLog(("Load " + std::string(KindName(kind)) + " Image:").c_str());
        foundation::WriteLog(chosenPath.c_str());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        tempPath = ImportPicture(chosenPath, request.programFolder, &problem);
        QApplication::restoreOverrideCursor();
    } else {
        return PictureProblem::NotAPicture;
    }
    if (!tempPath)
        return problem;
    // Rewritten in place, the temporary bitmap may keep its time stamp and size.
    screen.Bitmaps().Forget(*tempPath);
    return *tempPath;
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

    // The picture path changes only when a picture was loaded, so it always names the
    // picture on screen (a failed load used to leave it naming a file that the later
    // steps cannot load).
    std::variant<std::string, PictureProblem> bitmap = BitmapFor(*file, request, screen);
    if (auto* why = std::get_if<PictureProblem>(&bitmap)) {
        loaded.problem = *why;
        return loaded;
    }
    loaded.path = std::get<std::string>(std::move(bitmap));
    screen.LoadElement(screen::ElementId::SelectArtPicture, *loaded.path, screen::kPictureLoadPosition);
    loaded.size = screen.ElementSize(screen::ElementId::SelectArtPicture);
    return loaded;
}

}  // namespace picture
