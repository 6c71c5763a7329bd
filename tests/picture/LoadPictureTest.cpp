// LoadPicture from the Load button to the picture element, with the real codec library.

#include "picture/window/CFileBitmapDialog.h"
#include "picture/window/CJPEGProgress.h"
#include "picture/CodecBinding.h"
#include "picture/window/LoadPicture.h"
#include "picture/PictureFormat.h"
#include "picture/PictureOrientation.h"
#include "picture/TempBitmap.h"
#include "foundation/RunLog.h"
#include "platform/input/InputState.h"
#include "platform/settings/Settings.h"
#include "screen/Screen.h"
#include "screen/ScreenDisplay.h"

#include "TestExif.h"
#include "TestJpeg.h"
#include "TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProgressBar>
#include <QTimer>
#include <QTransform>

#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include <sys/stat.h>

namespace {

using screen::ElementId;
using testsupport::ProgramFolder;

// Hears every value the loading window's bar is set to, from the moment the window shows.
class BarWatcher : public QObject {
public:
    // Keeps a reference to the caller's vector, which must outlive the watcher and its
    // connections.
    explicit BarWatcher(std::vector<int>& values)
        : m_values(values)
    {
    }

    // Installed on the application, the filter sees every object's events; on each CJPEGProgress
    // Show it connects the bar's valueChanged to append the new value to the vector.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* window = qobject_cast<picture::CJPEGProgress*>(object);
        if (window && event->type() == QEvent::Show)
            QObject::connect(window->Bar(), &QProgressBar::valueChanged, this,
                             [this](int v) { m_values.push_back(v); });
        // Returning false passes every event on unchanged, so the window still shows and behaves
        // as usual.
        return false;
    }

private:
    std::vector<int>& m_values;
};

// Each test gets a program folder with the codec library, temporary folders for pictures and
// configuration, and a screen drawn into an off-screen surface; members are built in declaration
// order, so back exists before display and display before m_screen.
class LoadPictureTest : public testing::Test {
protected:
    ProgramFolder program{true};
    QTemporaryDir pictures;  // where the user's pictures are
    QTemporaryDir config;
    // The current folder is taken when the fixture is built and restored in TearDown, so a test
    // that changes it does not affect the next.
    std::filesystem::path savedFolder = std::filesystem::current_path();
    // The surface has the screen's full size and takes the screen's drawing in place of a window.
    platform::Surface back{screen::kScreenSize.width, screen::kScreenSize.height};
    screen::SurfaceDisplay display{&back};
    platform::InputState input;
    screen::Screen m_screen{display, input};

    // workingPicture and lastFolder start at the main window's values and are updated by Run from
    // what each load reports, as the window would.
    std::string workingPicture = "Classic/Default.bmp";
    std::string lastFolder = "*";
    // busy follows the request's busy callback; busyDuringDialog is its value at the moment the
    // dialog callback runs.
    bool busy = false;
    bool busyDuringDialog = false;
    // A set choice is the path the dialog selects and accepts; an empty one makes the dialog
    // cancel.
    std::optional<std::string> choice;  // empty: the user cancels
    QString dialogFolder;

    void SetUp() override
    {
        // Set first in SetUp, before the log is started or any setting is read or written by the
        // test.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // The start folder and the log both go to the program folder, whose PICT_Log.txt LogLines
        // reads back.
        foundation::SetStartFolder(program.path);
        foundation::StartLog("Log Started");
        // The picture on screen before the load: 5 by 5 at (1, 2).
        QImage previous(5, 5, QImage::Format_RGB32);
        previous.fill(Qt::yellow);
        ASSERT_TRUE(previous.save(pictures.path() + "/previous.bmp", "BMP"));
        // Every test starts with the 5 by 5 yellow picture on element SelectArtPicture, the state
        // that failed or cancelled loads must leave.
        ShowPrevious();
    }

    void TearDown() override { std::filesystem::current_path(savedFolder); }

    // Placed at (1, 2) so the previous picture differs in both size and place from a loaded one,
    // which lands at (286, 150).
    void ShowPrevious() { m_screen.LoadElement(ElementId::SelectArtPicture, Picture("previous.bmp"), {1, 2}); }

    std::string Picture(const std::string& name) const { return pictures.path().toStdString() + "/" + name; }

    // Element 17's picture size and place; 5 by 5 at (1, 2) is the picture from before.
    std::array<int, 4> Shown() const
    {
        // A missing surface reads as 0 by 0, so Shown can be compared even when nothing is loaded.
        const screen::ScreenElement& element = m_screen.Element(ElementId::SelectArtPicture);
        return {element.surface ? element.surface->Width() : 0, element.surface ? element.surface->Height() : 0,
                element.x, element.y};
    }
    // The expected Shown() value while the previous picture is still up.
    static constexpr std::array<int, 4> kPrevious{5, 5, 1, 2};

    // As the main window runs it: the busy flag set while the dialog is open, the working
    // picture and the last folder taken from what was loaded.
    picture::LoadedPicture Run()
    {
        // Builds the request as the main window does; runDialog stands in for the user, recording
        // the busy flag and the dialog's folder, then cancelling when choice is empty or selecting
        // the chosen path and accepting.
        picture::PictureRequest request;
        request.programFolder = program.path;
        request.startFolder = lastFolder;
        request.busy = [this](bool waiting) { busy = waiting; };
        request.runDialog = [this](picture::CFileBitmapDialog& dialog) {
            busyDuringDialog = busy;
            dialogFolder = dialog.directory().absolutePath();
            if (!choice)
                return false;
            dialog.selectFile(QString::fromStdString(*choice));
            return true;
        };
        const picture::LoadedPicture loaded = picture::LoadPicture(request, m_screen);
        // Only the fields the load set are copied back, so a failed or cancelled load leaves
        // lastFolder and workingPicture as they were.
        if (loaded.folder)
            lastFolder = *loaded.folder;
        if (loaded.path)
            workingPicture = *loaded.path;
        return loaded;
    }

    std::vector<std::string> LogLines() const
    {
        // Reads the raw log bytes and splits at CR LF; a last piece with no CR LF after it is
        // dropped, so "A\r\nB" gives just "A".
        std::vector<uint8_t> bytes = testjpeg::ReadFile(program.File("PICT_Log.txt"));
        std::vector<std::string> lines;
        std::string text(bytes.begin(), bytes.end());
        size_t start = 0, end;
        while ((end = text.find("\r\n", start)) != std::string::npos) {
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
};

// A printing program's JPEG: four ink channels, which TurboJPEG stores as YCCK.
std::vector<uint8_t> CmykJpeg()
{
    // 16 by 16 pixels of four inks is 1024 bytes; i * 7 wraps in uint8_t, so the inks vary from
    // pixel to pixel and channel to channel.
    const int width = 16, height = 16;
    std::vector<uint8_t> inks(size_t(width) * height * 4);
    for (size_t i = 0; i < inks.size(); ++i)
        inks[i] = uint8_t(i * 7);
    tjhandle encoder = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> bytes;
    // Only a successful compress copies bytes out, so a failure gives an empty vector.
    if (tjCompress2(encoder, inks.data(), width, width * 4, height, TJPF_CMYK, &out, &size, TJSAMP_444, 90, 0) == 0)
        bytes.assign(out, out + size);
    // The output buffer and the handle are freed whether or not compression succeeded.
    tjFree(out);
    tjDestroy(encoder);
    return bytes;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    // Reads four bytes at `at` as a little-endian 32-bit value, the order a BMP header uses; e.g.
    // the bytes 0x4E, 0x04, 0, 0 give 1102. The caller keeps at + 3 inside the vector.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

TEST_F(LoadPictureTest, ThreeByTwoJpegBecomesTheTemporaryBitmap)
{
    // Top row red, bottom row blue; 4:4:4 at full quality keeps the colours apart.
    testjpeg::Pixels source{3, 2, std::vector<uint8_t>(24)};
    // bgrx holds blue, green, red and a pad byte per pixel, so index 2 is red and 0 is blue; pixel
    // 3 + x starts the second row of a 3-wide picture.
    for (int x = 0; x < 3; ++x) {
        source.bgrx[size_t(x) * 4 + 2] = 255;      // top row: red
        source.bgrx[size_t(3 + x) * 4 + 0] = 255;  // bottom row: blue
    }
    choice = Picture("tiny.jpg");
    ASSERT_TRUE(testjpeg::WriteFile(*choice, testjpeg::Encode(source, 100)));
    Run();

    // A JPEG is shown through the program folder's PCStemp.bmp rather than through the chosen
    // file.
    const std::string temp = program.File("PCStemp.bmp");
    EXPECT_EQ(workingPicture, temp);
    EXPECT_EQ(Shown(), (std::array<int, 4>{3, 2, 286, 150}));
    // The codec library is not left bound once the load is over.
    EXPECT_FALSE(picture::CodecBound());

    std::vector<uint8_t> file = testjpeg::ReadFile(temp);
    // 1078 bytes of headers and colour table, then 3 × 2 pixels of 4 bytes, 24 bytes in all.
    ASSERT_EQ(file.size(), 1078u + 24u);
    // Headers byte for byte: file header, information header, zero colour table.
    std::vector<uint8_t> expected(1078, 0);
    const uint8_t head[] = {
        'B', 'M', 0x4E, 0x04, 0,  0, 0, 0, 0, 0, 0x36, 0x04, 0, 0,         // size 1102, offset 1078
        40,  0,   0,    0,    3,  0, 0, 0, 2, 0, 0,    0,    1, 0, 32, 0,  // 3 × 2, 1 plane, 32 bits
        0,   0,   0,    0,    24, 0, 0, 0, 0, 0, 0,    0,    0, 0, 0,  0,  // no compression, 24 bytes
        0,   1,   0,    0,    0,  1, 0, 0};                                // 256 colours, 256 important
    std::copy(std::begin(head), std::end(head), expected.begin());
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 1078), expected);
    EXPECT_EQ(Le32(file, 2), 1102u);
    // The first row in the file is the picture's bottom row (blue), the second its top (red).
    for (int x = 0; x < 3; ++x) {
        SCOPED_TRACE(x);
        // Rows are stored bottom first: the first 12 pixel bytes are the picture's bottom row, the
        // next 12 its top; in each pixel byte 0 is blue and byte 2 red.
        const uint8_t* bottom = &file[1078 + size_t(x) * 4];
        const uint8_t* top = &file[1078 + 12 + size_t(x) * 4];
        // Thresholds rather than exact values, since even a JPEG at quality 100 moves colours a
        // little.
        EXPECT_GT(bottom[0], 200);
        EXPECT_LT(bottom[2], 60);
        EXPECT_GT(top[2], 200);
        EXPECT_LT(top[0], 60);
    }
    // Qt reads the file as the same picture.
    QImage read(QString::fromStdString(temp), "BMP");
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), QSize(3, 2));
    EXPECT_GT(qRed(read.pixel(0, 0)), 200);
    EXPECT_GT(qBlue(read.pixel(0, 1)), 200);

    const std::vector<std::string> log = LogLines();
    // The log ends with the format line and then the chosen path.
    const std::vector<std::string> tail(log.end() - 2, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Load JPEG Image:", *choice}));
    EXPECT_EQ(lastFolder, pictures.path().toStdString());
    // The folder of the loaded picture is also stored under Art, SourcePath.
    EXPECT_EQ(platform::GetProfileString("Art", "SourcePath", "*"), lastFolder);
    EXPECT_EQ(std::filesystem::current_path(), savedFolder) << "the codec is found by its path, not the current folder";
}

TEST_F(LoadPictureTest, DecodedPixelsMatchAnIndependentDecode)
{
    // 123 by 77 is a multiple of neither 8 nor 16, so with 4:2:0 subsampling the right and bottom
    // blocks of the JPEG are partial.
    testjpeg::Pixels source = testjpeg::Gradient(123, 77);
    choice = Picture("gradient.JPG");
    ASSERT_TRUE(testjpeg::WriteFile(*choice, testjpeg::Encode(source, 90, TJSAMP_420)));
    Run();
    ASSERT_EQ(Shown(), (std::array<int, 4>{123, 77, 286, 150}));
    QImage ours(QString::fromStdString(program.File("PCStemp.bmp")), "BMP");
    // Qt's own JPEG reader serves as the independent decode to compare with.
    QImage theirs(QString::fromStdString(*choice), "JPG");
    ASSERT_FALSE(theirs.isNull()) << "Qt's JPEG reader is missing";
    ASSERT_EQ(ours.size(), theirs.size());
    int worst = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    // Up to 4 levels per channel may separate the two decoders anywhere in the picture.
    EXPECT_LE(worst, 4);
}

TEST_F(LoadPictureTest, TwoJpegsOfOneSizeShowTheirOwnPictures)
{
    // Both become the same temporary bitmap, of the same size and, on a fast machine, within
    // one tick of the file system's clock: the second must not be taken for the first.
    const QColor colours[] = {QColor(220, 30, 30), QColor(30, 30, 220)};
    for (const QColor& colour : colours) {
        SCOPED_TRACE(colour.name().toStdString());
        // An 8 by 8 picture of one colour, the same size for both rounds.
        testjpeg::Pixels source{8, 8, std::vector<uint8_t>(8 * 8 * 4)};
        for (size_t i = 0; i < 64; ++i) {
            source.bgrx[i * 4 + 0] = uint8_t(colour.blue());
            source.bgrx[i * 4 + 1] = uint8_t(colour.green());
            source.bgrx[i * 4 + 2] = uint8_t(colour.red());
        }
        choice = Picture("same.jpg");
        ASSERT_TRUE(testjpeg::WriteFile(*choice, testjpeg::Encode(source, 100)));
        const picture::LoadedPicture loaded = Run();
        ASSERT_TRUE(loaded.path);
        EXPECT_EQ(*loaded.path, program.File("PCStemp.bmp"));
        EXPECT_EQ(loaded.size, (screen::Size{8, 8}));
        // The later steps load the working picture by its path; they get the decoded
        // picture, not whatever the file now holds.
        ASSERT_TRUE(testjpeg::WriteFile(*loaded.path, {9, 9}));
        // The resize element is loaded by path into 16 by 16 after the file was overwritten, so it
        // must come from the decoded picture and not from the two bytes now on disk.
        m_screen.LoadElementScaled(ElementId::ResizeArtPicture, *loaded.path, {0, 0}, {16, 16});
        for (ElementId id : {ElementId::SelectArtPicture, ElementId::ResizeArtPicture}) {
            ASSERT_TRUE(m_screen.Element(id).surface);
            // Surface pixels are 16 bits; the check takes the top five bits as red and the low
            // five as blue, so red needs more than 20 of 31 and blue fewer than 10.
            const uint16_t pixel = m_screen.Element(id).surface->At(4, 4);
            const bool red = (pixel >> 11) > 20 && (pixel & 0x1F) < 10;
            // The first round must read as red and the second not, in both elements.
            EXPECT_EQ(red, colour == colours[0]);
        }
    }
}

TEST_F(LoadPictureTest, RunLengthBitmapsLoadAsImageMagickReadsThem)
{
    // ImageMagick writes the compressed bitmaps (8 bits; it writes no 4-bit runs); the same
    // tool reads them back for the colours they should show.
    for (const char* colours : {"12", "200"}) {
        SCOPED_TRACE(colours);
        choice = Picture("rle.bmp");
        // A fixed seed makes the plasma the same each run; 12 and 200 colours give two palettes of
        // different sizes, written as 8-bit run-length BMP3.
        const std::string make = "convert-im6.q16 -seed 3 -size 60x40 plasma:red-blue -colors " + std::string(colours)
            + " -compress RLE BMP3:'" + *choice + "' 2>/dev/null";
        // Any non-zero result from the shell is taken as ImageMagick missing, and the test is
        // skipped.
        if (std::system(make.c_str()) != 0)
            GTEST_SKIP() << "ImageMagick is missing";
        const std::vector<uint8_t> bytes = testjpeg::ReadFile(*choice);
        ASSERT_GE(bytes.size(), 34u);
        // Offset 30 is the bitmap header's compression field; 1 there is 8-bit run-length in the
        // BMP format.
        ASSERT_EQ(Le32(bytes, 30), 1u) << "not run-length compressed";
        const picture::LoadedPicture loaded = Run();
        ASSERT_TRUE(loaded.path);
        // A bitmap is used in place as the working picture, compressed or not.
        EXPECT_EQ(workingPicture, *choice);
        const std::string png = Picture("rle.png");
        // ImageMagick's own PNG of the same file is the reference for the colours.
        ASSERT_EQ(std::system(("convert-im6.q16 '" + *choice + "' '" + png + "'").c_str()), 0);
        const QImage theirs = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
        // The decoded image itself is compared pixel for pixel, not the 16-bit surface on screen.
        const picture::PictureResult<picture::Picture> ours = picture::LoadPictureFile(*choice);
        ASSERT_TRUE(ours);
        ASSERT_EQ(ours->image.size(), theirs.size());
        for (int y = 0; y < theirs.height(); ++y)
            for (int x = 0; x < theirs.width(); ++x)
                ASSERT_EQ(ours->image.pixel(x, y), theirs.pixel(x, y)) << x << ", " << y;
    }
}

TEST_F(LoadPictureTest, ContentDecidesTheFormatWhateverTheName)
{
    const std::vector<uint8_t> jpeg = testjpeg::Encode(testjpeg::Gradient(8, 8));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png, bmp;
    QBuffer pngBuffer(&png), bmpBuffer(&bmp);
    ASSERT_TRUE(image.save(&pngBuffer, "PNG"));
    ASSERT_TRUE(image.save(&bmpBuffer, "BMP"));
    auto bytes = [](const QByteArray& a) { return std::vector<uint8_t>(a.begin(), a.end()); };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* logLine;
        bool temporary;  // shown through PCStemp.bmp rather than the file itself
    };
    // Names are chosen against the content: a JPEG called .bmp and a bitmap called .jpg each load
    // by their bytes; JPEG and PNG content goes through PCStemp.bmp, a bitmap is used as it is.
    const Case cases[] = {
        {"a.jpeg", jpeg, "Load JPEG Image:", true},         {"b.JPE", jpeg, "Load JPEG Image:", true},
        {"no-extension", jpeg, "Load JPEG Image:", true},    {"jpeg-named.bmp", jpeg, "Load JPEG Image:", true},
        {"web.jpg", bytes(png), "Load PNG Image:", true},    {"bitmap-named.jpg", bytes(bmp), "Load Bitmap Image:", false},
        {"bitmap.unknown", bytes(bmp), "Load Bitmap Image:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous picture and a fresh workingPicture are set each round, so one case's result
        // cannot pass for the next case's.
        ShowPrevious();
        workingPicture = "before.bmp";
        choice = Picture(c.name);
        ASSERT_TRUE(testjpeg::WriteFile(*choice, c.bytes));
        const picture::LoadedPicture loaded = Run();
        EXPECT_EQ(loaded.problem, std::nullopt);
        EXPECT_EQ(Shown(), (std::array<int, 4>{8, 8, 286, 150}));
        EXPECT_EQ(workingPicture, c.temporary ? program.File("PCStemp.bmp") : *choice);
        const std::vector<std::string> log = LogLines();
        EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{c.logLine, *choice}));
    }
    // Bytes of no picture are refused, named as a picture or not.
    for (const char* name : {"text.png", "text.txt"}) {
        choice = Picture(name);
        ASSERT_TRUE(testjpeg::WriteFile(*choice, {'h', 'e', 'l', 'l', 'o'}));
        EXPECT_EQ(Run().problem, picture::PictureProblem::NotAPicture) << name;
    }
}

TEST_F(LoadPictureTest, BitmapIsTakenAsItIsWithoutTheCodec)
{
    // A stale temporary file must stay untouched, and no codec may be bound: with no
    // library in the program folder, binding would log its failure.
    ProgramFolder noCodec(false);
    // The program folder is swapped for one without the library; Run and File both follow
    // program.path.
    program.path = noCodec.path;
    foundation::SetStartFolder(program.path);
    // A stale temporary file of three bytes, compared again at the end.
    ASSERT_TRUE(testjpeg::WriteFile(program.File("PCStemp.bmp"), {1, 2, 3}));
    struct Case {
        const char* name;
        QImage::Format format;
    };
    const Case cases[] = {{"photo.bmp", QImage::Format_RGB888},
                          {"PALETTE.BMP", QImage::Format_Indexed8},
                          {"mixed.Bmp", QImage::Format_RGB32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPrevious();
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // Three QImage formats before saving: packed 24-bit, indexed 8-bit and 32-bit; each must
        // be used in place.
        image = image.convertToFormat(c.format);
        choice = Picture(c.name);
        ASSERT_TRUE(image.save(QString::fromStdString(*choice), "BMP"));
        Run();
        EXPECT_EQ(Shown(), (std::array<int, 4>{30, 20, 286, 150}));
        EXPECT_EQ(workingPicture, *choice);
        const std::vector<std::string> log = LogLines();
        EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
                  (std::vector<std::string>{"Load Bitmap Image:", *choice}));
    }
    // No case tried to bind the codec, which would have logged this line.
    for (const std::string& line : LogLines())
        EXPECT_NE(line, "Load PIXLODE Failed!");
    EXPECT_EQ(testjpeg::ReadFile(program.File("PCStemp.bmp")), (std::vector<uint8_t>{1, 2, 3}));
}

// A pipe would hold the load until something writes to it: it and a device are refused
// before they are opened, the picture before stays.
TEST_F(LoadPictureTest, PipesAndDevicesAreNotFiles)
{
    const std::string pipe = Picture("photo.jpg");
    // mkfifo makes a named pipe with a picture's name; opening it for reading would wait until
    // something writes to it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {pipe, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        ShowPrevious();
        // Restarting the log lets the check below show that a refused path logs nothing at all.
        foundation::StartLog("Log Started");
        choice = path;
        const picture::LoadedPicture loaded = Run();
        EXPECT_EQ(loaded.problem, picture::PictureProblem::NotAFile);
        EXPECT_EQ(Shown(), kPrevious);
        EXPECT_EQ(workingPicture, "Classic/Default.bmp");
        EXPECT_EQ(LogLines(), std::vector<std::string>{"Log Started"});
        // Dropped on the window, the same.
        picture::PictureRequest request;
        request.programFolder = program.path;
        EXPECT_EQ(picture::LoadDroppedPicture(request, path, m_screen).problem, picture::PictureProblem::NotAFile);
    }
    EXPECT_EQ(picture::ProblemText(picture::PictureProblem::NotAFile),
              "It is not a file (a folder, a pipe or a device cannot be a picture).");
}

TEST_F(LoadPictureTest, CancellingChangesNothing)
{
    lastFolder = pictures.path().toStdString();
    // A stored SourcePath that a cancelled load must not change.
    platform::WriteProfileString("Art", "SourcePath", "kept");
    choice.reset();
    EXPECT_FALSE(Run().problem);
    // busy was set while the dialog ran and cleared again after it.
    EXPECT_TRUE(busyDuringDialog);
    EXPECT_FALSE(busy);
    EXPECT_EQ(dialogFolder.toStdString(), lastFolder);  // the last folder opens the dialog
    EXPECT_EQ(workingPicture, "Classic/Default.bmp");
    EXPECT_EQ(lastFolder, pictures.path().toStdString());
    EXPECT_EQ(platform::GetProfileString("Art", "SourcePath", "*"), "kept");
    EXPECT_EQ(Shown(), kPrevious);
    EXPECT_EQ(LogLines().back(), "Load bitmap cancelled by user.");
}

TEST_F(LoadPictureTest, MissingCodecLibraryLeavesThePicture)
{
    ProgramFolder noCodec(false);
    program.path = noCodec.path;
    foundation::SetStartFolder(program.path);
    foundation::StartLog("Log Started");
    choice = Picture("photo.jpg");
    ASSERT_TRUE(testjpeg::WriteFile(*choice, testjpeg::Encode(testjpeg::Gradient(16, 16))));
    EXPECT_EQ(Run().problem, picture::PictureProblem::NoCodec);
    EXPECT_EQ(Shown(), kPrevious);
    EXPECT_EQ(workingPicture, "Classic/Default.bmp");
    // Exactly three lines: the content was taken for a JPEG and logged before the library failed
    // to bind.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Log Started", "Load JPEG Image:", "Load PIXLODE Failed!"}));
    // No temporary bitmap is left behind by the failed load.
    EXPECT_FALSE(std::filesystem::exists(program.File("PCStemp.bmp")));
}

TEST_F(LoadPictureTest, BadFilesLeaveThePreviousPicture)
{
    const std::vector<uint8_t> jpeg = testjpeg::Encode(testjpeg::Gradient(64, 48));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(Picture("good.bmp")), "BMP"));
    const std::vector<uint8_t> bitmap = testjpeg::ReadFile(Picture("good.bmp"));
    std::vector<uint8_t> corruptJpeg = jpeg;
    // 40 bytes from offset 200 onwards are overwritten with 0xFF.
    for (size_t i = 0; i < 40; ++i)
        corruptJpeg[200 + i] = 0xFF;  // markers where the scan should be
    std::vector<uint8_t> hugeBitmap = bitmap;
    hugeBitmap[18] = 0xFF, hugeBitmap[19] = 0xFF, hugeBitmap[20] = 0xFF;  // width 16 million
    // Headers whole, the last rows of pixels missing.
    const std::vector<uint8_t> shortBitmap(bitmap.begin(), bitmap.end() - 30 * 4 * 5);

    using enum picture::PictureProblem;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool jpegPath;
        picture::PictureProblem problem;
    };
    // For empty and text files, which match no format, the expected format line follows the name's
    // extension; jpegPath says which line the log must end with.
    const Case cases[] = {
        {"empty.jpg", {}, true, NotAPicture},
        {"text.jpg", {'h', 'e', 'l', 'l', 'o'}, true, NotAPicture},
        {"truncated.jpg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), true, Damaged},
        {"header-only.jpg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 100), true, Damaged},
        {"corrupt.jpg", corruptJpeg, true, Damaged},
        {"empty.bmp", {}, false, NotAPicture},
        {"truncated.bmp", std::vector<uint8_t>(bitmap.begin(), bitmap.begin() + 40), false, Damaged},
        {"short-pixels.bmp", shortBitmap, false, Damaged},
        {"huge.bmp", hugeBitmap, false, TooLarge},
    };
    // A two-byte PCStemp.bmp that none of these failed loads may overwrite.
    ASSERT_TRUE(testjpeg::WriteFile(program.File("PCStemp.bmp"), {9, 9}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPrevious();
        workingPicture = "Classic/Default.bmp";
        choice = Picture(c.name);
        ASSERT_TRUE(testjpeg::WriteFile(*choice, c.bytes));
        const picture::LoadedPicture loaded = Run();
        EXPECT_EQ(Shown(), kPrevious);
        EXPECT_EQ(workingPicture, "Classic/Default.bmp");
        EXPECT_EQ(loaded.problem, c.problem);
        // The codec library is not left bound after a failed load either.
        EXPECT_FALSE(picture::CodecBound());
        const std::vector<std::string> log = LogLines();
        if (c.jpegPath)
            EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
                      (std::vector<std::string>{"Load JPEG Image:", *choice}));
        else
            EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
                      (std::vector<std::string>{"Load Bitmap Image:", *choice}));
    }
    EXPECT_EQ(testjpeg::ReadFile(program.File("PCStemp.bmp")), (std::vector<uint8_t>{9, 9}));
}

// Six blocks of distinct colours, 16 pixels square, three across and two down: no turn or
// mirror of it looks like another.
const QColor kBlockColours[] = {QColor(230, 20, 20),  QColor(20, 200, 20),  QColor(20, 20, 230),
                                QColor(240, 240, 20), QColor(230, 20, 230), QColor(20, 230, 230)};

QImage UprightBlocks()
{
    // The block index is (y / 16) × 3 + x / 16, so pixel (20, 18) lies in block 1 × 3 + 1 = 4.
    QImage image(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            image.setPixelColor(x, y, kBlockColours[(y / 16) * 3 + x / 16]);
    return image;
}

// How a camera stores the upright picture for each orientation value.
QImage StoredFor(const QImage& upright, int orientation)
{
    // Each case applies the inverse of what a reader must do for that value, so the reader's turn
    // or mirror gives the upright picture back; 5 to 8 swap sides, storing a 32 by 48 picture.
    switch (orientation) {
    case 2: return upright.mirrored(true, false);
    case 3: return upright.mirrored(true, true);
    case 4: return upright.mirrored(false, true);
    case 5: return upright.transformed(QTransform(0, 1, 1, 0, 0, 0));
    case 6: return upright.transformed(QTransform().rotate(-90));
    case 7: return upright.transformed(QTransform(0, -1, -1, 0, 0, 0));
    case 8: return upright.transformed(QTransform().rotate(90));
    default: return upright;
    }
}

std::vector<uint8_t> EncodeImage(const QImage& image)
{
    // An RGB32 scan line holds each pixel as B, G, R, 0xFF in memory on a little-endian machine,
    // the same order as bgrx, so whole rows are copied.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    testjpeg::Pixels pixels{rgb.width(), rgb.height(), std::vector<uint8_t>(size_t(rgb.width()) * rgb.height() * 4)};
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(&pixels.bgrx[size_t(y) * rgb.width() * 4], rgb.constScanLine(y), size_t(rgb.width()) * 4);
    return testjpeg::Encode(pixels, 100);
}

// Whether every block of `image` has the colour of the upright picture's block.
testing::AssertionResult ShowsUprightBlocks(const QImage& image)
{
    // Any size but 48 by 32 fails at once, so a picture left on its side is caught before its
    // colours are read.
    if (image.size() != QSize(48, 32))
        return testing::AssertionFailure() << "size " << image.width() << " x " << image.height();
    for (int block = 0; block < 6; ++block) {
        const QColor want = kBlockColours[block];
        // Two points per block, (3, 3) and (12, 12) inside its 16 by 16 square, each within 24
        // levels per channel of the wanted colour.
        for (QPoint at : {QPoint(3, 3), QPoint(12, 12)}) {
            const QColor got = image.pixelColor((block % 3) * 16 + at.x(), (block / 3) * 16 + at.y());
            if (std::abs(got.red() - want.red()) > 24 || std::abs(got.green() - want.green()) > 24
                || std::abs(got.blue() - want.blue()) > 24)
                return testing::AssertionFailure() << "block " << block << " is " << got.name().toStdString();
        }
    }
    return testing::AssertionSuccess();
}

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(LoadPictureTest, EveryExifOrientationLoadsUpright)
{
    const QImage upright = UprightBlocks();
    for (int orientation = 1; orientation <= 8; ++orientation) {
        // Odd values are written big-endian (MM) and even values little-endian (II), so both byte
        // orders occur among the eight.
        const bool bigEndian = orientation % 2 == 1;  // cameras write both byte orders
        SCOPED_TRACE(testing::Message() << "orientation " << orientation << (bigEndian ? " MM" : " II"));
        foundation::StartLog("Log Started");
        choice = Picture("phone" + std::to_string(orientation) + ".jpg");
        const std::vector<uint8_t> jpeg = testexif::WithApp1(EncodeImage(StoredFor(upright, orientation)),
                                                             testexif::OrientationBlock(orientation, bigEndian));
        ASSERT_TRUE(testjpeg::WriteFile(*choice, jpeg));
        // Qt's own reader agrees that the file shows the upright picture.
        QImageReader viewer(QString::fromStdString(*choice));
        viewer.setAutoTransform(true);
        // Qt's own auto-transform confirms the test file is right before the loader is judged on
        // it.
        ASSERT_TRUE(ShowsUprightBlocks(viewer.read()));

        const picture::LoadedPicture loaded = Run();
        ASSERT_TRUE(loaded.path);
        EXPECT_EQ(loaded.size, (screen::Size{48, 32}));
        EXPECT_TRUE(ShowsUprightBlocks(QImage(QString::fromStdString(*loaded.path), "BMP")));
        const std::vector<std::string> log = LogLines();
        const std::vector<std::string> turned = {"Picture orientation applied:", std::to_string(orientation)};
        // Orientation 1 needs no turn and logs nothing; every other value ends the log with the
        // label and its number.
        if (orientation == 1)
            EXPECT_FALSE(Contains(log, turned[0]));
        else
            EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), turned);
    }
}

// Header segments past the first bytes read (colour profiles run to hundreds of kilobytes)
// do not hide the orientation after them.
TEST_F(LoadPictureTest, OrientationAfterLargeHeaderSegmentsIsApplied)
{
    std::vector<uint8_t> jpeg = testexif::WithApp1(EncodeImage(StoredFor(UprightBlocks(), 6)),
                                                   testexif::OrientationBlock(6, false));
    std::vector<uint8_t> profile = {0xFF, 0xE2, 0xFF, 0xFF};  // the longest segment there is
    // The marker's two bytes plus a length of 0xFFFF, which in JPEG counts its own two bytes; the
    // rest is filled with spaces.
    profile.resize(2 + 0xFFFF, 0x20);
    for (int i = 0; i < 3; ++i)
        jpeg.insert(jpeg.begin() + 2, profile.begin(), profile.end());
    const std::string path = Picture("profiled.jpg");
    ASSERT_TRUE(testjpeg::WriteFile(path, jpeg));
    // LoadPictureFile is called directly, with the library's path, so only decoding and turning
    // are tested, not the wizard.
    const picture::PictureResult<picture::Picture> loaded = picture::LoadPictureFile(path, program.File("libpixlode.so"));
    ASSERT_TRUE(loaded) << picture::ProblemText(loaded.Reason().problem);
    EXPECT_EQ(loaded->orientation, 6);
    EXPECT_TRUE(ShowsUprightBlocks(loaded->image));
}

TEST_F(LoadPictureTest, PrintersJpegsLoadInTheColoursImageMagickGives)
{
    // Inks from a printing program (ImageMagick's own CMYK, Adobe's inverted convention)
    // and from TurboJPEG (stored as YCCK); ImageMagick's conversion of each file to RGB is
    // the colour to match.
    const std::string rgb = Picture("blocks.png");
    ASSERT_TRUE(UprightBlocks().save(QString::fromStdString(rgb)));
    const std::string magick = Picture("magick-cmyk.jpg");
    if (std::system(("convert-im6.q16 '" + rgb + "' -colorspace CMYK -quality 98 '" + magick + "'").c_str()) != 0)
        GTEST_SKIP() << "ImageMagick is missing";
    const std::string turbo = Picture("turbo-ycck.jpg");
    ASSERT_TRUE(testjpeg::WriteFile(turbo, CmykJpeg()));
    for (const std::string& path : {magick, turbo}) {
        SCOPED_TRACE(path);
        const picture::PictureResult<picture::Picture> ours = picture::LoadPictureFile(path, program.File("libpixlode.so"));
        ASSERT_TRUE(ours) << picture::ProblemText(ours.Reason().problem);
        const std::string png = path + ".png";
        ASSERT_EQ(std::system(("convert-im6.q16 '" + path + "' -colorspace sRGB '" + png + "'").c_str()), 0);
        const QImage theirs = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(ours->image.size(), theirs.size());
        int worst = 0;
        for (int y = 0; y < theirs.height(); ++y)
            for (int x = 0; x < theirs.width(); ++x) {
                const QRgb a = ours->image.pixel(x, y), b = theirs.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        // At most 3 levels per channel from ImageMagick's RGB for both kinds of ink file.
        EXPECT_LE(worst, 3);
    }
    // Through the wizard too, where such a file used to be refused.
    choice = magick;
    // The same CMYK file loads through Run without a problem and is shown at 48 by 32.
    EXPECT_EQ(Run().problem, std::nullopt);
    EXPECT_EQ(Shown(), (std::array<int, 4>{48, 32, 286, 150}));
}

// `image` encoded by libheif's own encoder into `path`; false when it has none for the
// format. Its right half is see-through when asked; `orientation` (as in EXIF) becomes the
// file's turn and mirror properties.
bool WriteHeif(const QImage& image, heif_compression_format format, bool seeThrough, const std::string& path,
               int orientation = 1)
{
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    bool written = false;
    // Without an encoder for the format nothing is written and false is returned; the context is
    // freed on both paths.
    if (heif_context_get_encoder_for_format(context, format, &encoder).code == heif_error_Ok) {
        heif_encoder_set_lossy_quality(encoder, 95);
        heif_image* picture = nullptr;
        // Interleaved RGBA when a see-through half is wanted, RGB otherwise; rows are addressed by
        // libheif's stride, which may exceed the pixel bytes of a row.
        const heif_chroma chroma = seeThrough ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
        heif_image_create(image.width(), image.height(), heif_colorspace_RGB, chroma, &picture);
        heif_image_add_plane(picture, heif_channel_interleaved, image.width(), image.height(), 8);
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                uint8_t* out = plane + y * stride + x * (seeThrough ? 4 : 3);
                const QRgb pixel = image.pixel(x, y);
                out[0] = uint8_t(qRed(pixel)), out[1] = uint8_t(qGreen(pixel)), out[2] = uint8_t(qBlue(pixel));
                // Alpha 255 for the left half and 0 for the right: for width 48, columns 0 to 23
                // are opaque.
                if (seeThrough)
                    out[3] = x < image.width() / 2 ? 255 : 0;
            }
        heif_encoding_options* options = heif_encoding_options_alloc();
        // The EXIF value 1 to 8 is cast straight to libheif's orientation enum.
        options->image_orientation = heif_orientation(orientation);
        // The file is written only when the encode succeeded, by the short-circuit of &&.
        written = heif_context_encode_image(context, picture, encoder, options, nullptr).code == heif_error_Ok
            && heif_context_write_to_file(context, path.c_str()).code == heif_error_Ok;
        // Options, image and encoder are released before the context that was allocated first.
        heif_encoding_options_free(options);
        heif_image_release(picture);
        heif_encoder_release(encoder);
    }
    heif_context_free(context);
    return written;
}

TEST_F(LoadPictureTest, PhonePicturesLoadThroughLibheif)
{
    struct Case {
        const char* name;
        heif_compression_format format;
        const char* logLine;
    };
    const Case cases[] = {{"iphone.HEIC", heif_compression_HEVC, "Load HEIC Image:"},
                          {"camera.avif", heif_compression_AV1, "Load AVIF Image:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choice = Picture(c.name);
        if (!WriteHeif(UprightBlocks(), c.format, false, *choice)) {
            // A missing encoder fails this test, where EveryHeicTurnAndMirrorIsApplied skips
            // instead.
            ADD_FAILURE() << "libheif has no encoder for the format";
            continue;
        }
        const picture::LoadedPicture loaded = Run();
        ASSERT_TRUE(loaded.path) << picture::ProblemText(*loaded.problem);
        EXPECT_EQ(*loaded.path, program.File("PCStemp.bmp"));
        EXPECT_TRUE(ShowsUprightBlocks(QImage(QString::fromStdString(*loaded.path), "BMP")));
        const std::vector<std::string> log = LogLines();
        EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{c.logLine, *choice}));

        // The right half see-through: white, as a PNG's would be.
        const std::string clear = Picture(std::string("clear-") + c.name);
        ASSERT_TRUE(WriteHeif(UprightBlocks(), c.format, true, clear));
        const picture::PictureResult<picture::Picture> seeThrough = picture::LoadPictureFile(clear);
        ASSERT_TRUE(seeThrough);
        // (40, 20) is in the see-through right half, (3, 3) inside the red top-left block.
        const QColor right = seeThrough->image.pixelColor(40, 20), left = seeThrough->image.pixelColor(3, 3);
        EXPECT_GT(std::min({right.red(), right.green(), right.blue()}), 235);
        EXPECT_GT(left.red(), 200);
        EXPECT_LT(left.blue(), 60);
        // Made smaller as it is turned into our pixels; still white where it is see-through.
        const picture::PictureResult<picture::Picture> small = picture::LoadPictureFile(clear, {}, 6);
        ASSERT_TRUE(small);
        EXPECT_LT(small->image.width(), 48);
        EXPECT_GE(int64_t(small->image.width()) * small->image.height(), 6);
        // fileSize keeps the file's own 48 by 32 whatever size was decoded.
        EXPECT_EQ(small->fileSize, QSize(48, 32));
        const QColor corner = small->image.pixelColor(small->image.width() - 1, 0);
        EXPECT_GT(std::min({corner.red(), corner.green(), corner.blue()}), 235);

        // Cut short: damaged, the picture before stays.
        const std::vector<uint8_t> whole = testjpeg::ReadFile(*choice);
        choice = Picture(std::string("cut-") + c.name);
        // The first half of the whole file, saved under a new name.
        ASSERT_TRUE(testjpeg::WriteFile(*choice, std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2)));
        EXPECT_EQ(Run().problem, picture::PictureProblem::Damaged);
    }
}

bool HasBox(const std::vector<uint8_t>& file, const char* type)
{
    // Looks for the four-character type anywhere in the bytes, so it only tells whether the text
    // occurs, not where or how often.
    return std::search(file.begin(), file.end(), type, type + 4) != file.end();
}

// A phone stores the picture as its sensor saw it and says in the file how to turn and mirror
// it: every such picture loads upright.
TEST_F(LoadPictureTest, EveryHeicTurnAndMirrorIsApplied)
{
    const QImage upright = UprightBlocks();
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation);
        const std::string path = Picture("turned" + std::to_string(orientation) + ".heic");
        if (!WriteHeif(StoredFor(upright, orientation), heif_compression_HEVC, false, path, orientation))
            GTEST_SKIP() << "libheif has no HEVC encoder";
        // The file really carries the properties (a rotation, a mirror, or both).
        const std::vector<uint8_t> file = testjpeg::ReadFile(path);
        // turned holds for 3, 5, 6, 7 and 8, mirrored for 2, 4, 5 and 7; orientation 1 carries
        // neither property.
        const bool turned = orientation >= 5 || orientation == 3, mirrored = orientation != 1 && orientation != 3
            && orientation != 6 && orientation != 8;
        EXPECT_EQ(HasBox(file, "irot"), turned);
        EXPECT_EQ(HasBox(file, "imir"), mirrored);

        const picture::PictureResult<picture::Picture> loaded = picture::LoadPictureFile(path);
        ASSERT_TRUE(loaded) << picture::ProblemText(loaded.Reason().problem);
        EXPECT_TRUE(ShowsUprightBlocks(loaded->image));
    }
}

TEST_F(LoadPictureTest, BigPhotoIsDecodedSmallAndTheLogSaysBothSizes)
{
    // Taken on its side: 4096 by 2048 as stored, half of that is just the wanted pixels.
    const int width = 4096, height = 2048;
    choice = Picture("big.jpg");
    const std::vector<uint8_t> jpeg = testexif::WithApp1(testjpeg::Encode(testjpeg::Gradient(width, height), 80),
                                                         testexif::OrientationBlock(6, false));
    ASSERT_TRUE(testjpeg::WriteFile(*choice, jpeg));
    const picture::LoadedPicture loaded = Run();
    ASSERT_TRUE(loaded.path);
    // Stored 4096 by 2048, turned to 2048 by 4096, then decoded at a half: 1024 by 2048.
    EXPECT_EQ(loaded.size, (screen::Size{height / 2, width / 2}));
    const std::vector<uint8_t> file = testjpeg::ReadFile(*loaded.path);
    ASSERT_GE(file.size(), 26u);
    // Offsets 18 and 22 are the bitmap header's width and height.
    EXPECT_EQ(Le32(file, 18), uint32_t(height / 2));
    EXPECT_EQ(Le32(file, 22), uint32_t(width / 2));
    const std::vector<std::string> log = LogLines();
    // The log ends with the orientation, the file's upright size and the size actually used.
    EXPECT_EQ(std::vector<std::string>(log.end() - 6, log.end()),
              (std::vector<std::string>{"Picture orientation applied:", "6", "Picture size:", "2048 x 4096",
                                        "Picture size used:", "1024 x 2048"}));
}

// A decoder that cannot tell how far it is runs on a worker thread: the window's timers go on
// while the picture decodes, and the wizard is busy meanwhile.
TEST_F(LoadPictureTest, OtherFormatsDecodeWhileTheWindowsTimersRun)
{
    QImage grainy(3000, 2000, QImage::Format_RGB32);
    uint32_t seed = 99;
    for (int y = 0; y < grainy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grainy.scanLine(y));
        for (int x = 0; x < grainy.width(); ++x)
            line[x] = 0xFF000000u | (seed = seed * 1664525u + 1013904223u) >> 8;
    }
    choice = Picture("grainy.png");
    ASSERT_TRUE(grainy.save(QString::fromStdString(*choice), "PNG", 90));
    int ticksWhileBusy = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticksWhileBusy += busy ? 1 : 0; });
    // Every 2 ms a tick is counted while busy is set; any such tick shows the event loop ran while
    // Run was still loading.
    ticker.start(2);
    const picture::LoadedPicture loaded = Run();
    ASSERT_TRUE(loaded.path);
    EXPECT_FALSE(busy);
    EXPECT_GT(ticksWhileBusy, 0);
    // The element shows the picture at the width the load reported.
    EXPECT_EQ(Shown()[0], loaded.size.width);
}

// A gradient with fine grain, so any difference in the inverse DCT or the upsampling shows.
testjpeg::Pixels Grainy(int width, int height)
{
    testjpeg::Pixels pixels = testjpeg::Gradient(width, height);
    uint32_t seed = 12345;
    for (uint8_t& value : pixels.bgrx) {
        seed = seed * 1103515245u + 12345u;
        // seed >> 27 is 0 to 31, so each byte moves by -16 to 15, clamped to 0..255; the pad bytes
        // get noise as well.
        value = uint8_t(std::clamp(int(value) + int(seed >> 27) - 16, 0, 255));
    }
    return pixels;
}

// Decoded row by row with its progress heard, a JPEG of any kind gives the codec's own
// one-call pixels exactly, at the full size and decoded small.
TEST_F(LoadPictureTest, DecodeMatchesTheCodecsOwnPixelForPixelAndReportsItsProgress)
{
    struct Case {
        const char* name;
        int width, height, subsampling, flags;
        int64_t wanted;
        int decodedWidth, decodedHeight;
    };
    // wanted is the fewest pixels the decode must keep, and 0 keeps the whole picture; sizes round
    // up, so 517 / 2 is 259, and 517 × 389 / 4 = 50278 is met by a half, 259 × 195 = 50505, while
    // a quarter, 130 × 98, is too few.
    const Case cases[] = {
        // Wanting 2000 pixels: a quarter (63 x 33) still has them, an eighth does not.
        {"4:2:0 at a quarter", 250, 130, TJSAMP_420, 0, 2000, 63, 33},
        {"4:2:2 whole", 301, 203, TJSAMP_422, 0, 0, 301, 203},
        {"progressive 4:2:0 at a half", 517, 389, TJSAMP_420, TJFLAG_PROGRESSIVE, 517 * 389 / 4, 259, 195},
        {"grey at an eighth", 300, 200, TJSAMP_GRAY, 0, 100, 38, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> jpeg = testjpeg::Encode(Grainy(c.width, c.height), 90, c.subsampling, c.flags);
        const std::string path = Picture("decoded.jpg");
        ASSERT_TRUE(testjpeg::WriteFile(path, jpeg));
        std::vector<std::pair<int32_t, int32_t>> reports;
        // ReadPictureFile reads the file, and DecodePicture decodes it with the library's path,
        // the wanted pixels and a callback taking the rows or steps done and the total.
        picture::PictureResult<picture::PictureSource> source = picture::ReadPictureFile(path);
        ASSERT_TRUE(source);
        picture::PictureResult<picture::Picture> loaded =
            picture::DecodePicture(*source, program.File("libpixlode.so"), c.wanted,
                                   [&reports](int32_t done, int32_t total) { reports.emplace_back(done, total); });
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->fileSize, QSize(c.width, c.height));
        ASSERT_EQ(loaded->image.size(), QSize(c.decodedWidth, c.decodedHeight));

        const int width = c.decodedWidth, height = c.decodedHeight;
        tjhandle decoder = tjInitDecompress();
        std::vector<uint8_t> theirs(size_t(width) * height * 4);
        // TurboJPEG's one-call decode at the same scaled width and height is the reference for
        // every pixel.
        ASSERT_EQ(tjDecompress2(decoder, jpeg.data(), jpeg.size(), theirs.data(), width, width * 4, height, TJPF_BGRX, 0), 0);
        tjDestroy(decoder);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* pixel = &theirs[(size_t(y) * width + x) * 4];
                // Exact equality: the row-by-row decode must give the same pixels, not just close
                // ones.
                ASSERT_EQ(loaded->image.pixel(x, y), qRgb(pixel[2], pixel[1], pixel[0])) << x << ", " << y;
            }

        // At least two reports, all with one total, done strictly rising, and the last one
        // reaching the total.
        ASSERT_GE(reports.size(), 2u);
        for (size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].second, reports.front().second);
            if (i > 0) {
                EXPECT_GT(reports[i].first, reports[i - 1].first);
            }
        }
        EXPECT_EQ(reports.back().first, reports.back().second);
    }
}

// The "Loading JPEG" window is up from the start of the load: its bar moves while the
// picture decodes (the first three quarters), not only while the bitmap is written.
TEST_F(LoadPictureTest, TheLoadingBarMovesWhileThePictureDecodes)
{
    choice = Picture("photo.jpg");
    ASSERT_TRUE(testjpeg::WriteFile(*choice, testjpeg::Encode(Grainy(1200, 900), 85, TJSAMP_420)));
    std::vector<int> values;
    BarWatcher watcher(values);
    // Installed before Run, so the window's Show is seen and its bar connected from the first
    // value.
    qApp->installEventFilter(&watcher);
    const picture::LoadedPicture loaded = Run();
    qApp->removeEventFilter(&watcher);
    ASSERT_TRUE(loaded.path);
    ASSERT_FALSE(values.empty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // Values from 1 to 749 were set while decoding; at least 10 are wanted, so the bar moves
    // during the decode and not only afterwards.
    const auto decoding = std::count_if(values.begin(), values.end(), [](int v) { return v > 0 && v < 750; });
    EXPECT_GE(decoding, 10);
    // The bar finishes at 1000.
    EXPECT_EQ(values.back(), 1000);
}

TEST_F(LoadPictureTest, DamagedExifBlockLoadsAsStored)
{
    const QImage stored = StoredFor(UprightBlocks(), 6);  // 32 by 48, on its side
    const std::vector<uint8_t> good = testexif::OrientationBlock(6, false);
    // A copy of the good block with `bytes` written over it from offset `at`.
    auto changed = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> block = good;
        std::copy(bytes.begin(), bytes.end(), block.begin() + at);
        return block;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
    };
    // Each case breaks the block a different way; in none may the picture be turned.
    const Case cases[] = {
        {"unknown byte order", changed(6, {'X', 'Y'})},
        {"directory past the end", changed(10, {0xF0, 0xFF, 0, 0})},
        {"cut after the header", std::vector<uint8_t>(good.begin(), good.begin() + 14)},
        {"no value for the tag", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"orientation 0", changed(24, {0, 0})},
        {"orientation 9", changed(24, {9, 0})},
        {"text where a number belongs", changed(18, {2, 0})},
        {"noise", std::vector<uint8_t>(64, 0xA5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::StartLog("Log Started");
        choice = Picture("damaged.jpg");
        ASSERT_TRUE(testjpeg::WriteFile(*choice, testexif::WithApp1(EncodeImage(stored), c.block)));
        const picture::LoadedPicture loaded = Run();
        ASSERT_TRUE(loaded.path);
        // Loaded as stored, 32 by 48, with no orientation line in the log.
        EXPECT_EQ(loaded.size, (screen::Size{32, 48}));
        EXPECT_FALSE(Contains(LogLines(), "Picture orientation applied:"));
    }
}

// A 40 by 30 picture: the left half opaque red, then a column band half see-through blue,
// then a fully transparent band.
QImage SeeThroughPicture()
{
    QImage image(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, x < 20 ? qRgba(255, 0, 0, 255) : x < 30 ? qRgba(0, 0, 255, 128) : qRgba(0, 0, 0, 0));
    return image;
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);  // lossless WebP
    // A failed write gives an empty array, which callers test for.
    return writer.write(image) ? bytes : QByteArray();
}

std::vector<uint8_t> Bytes(const QByteArray& bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }

TEST_F(LoadPictureTest, PngWebPAndTiffLoadOverWhite)
{
    // Without the codec library: these formats never need it.
    ProgramFolder noCodec(false);
    program.path = noCodec.path;
    foundation::SetStartFolder(program.path);
    struct Case {
        const char* name;
        const char* format;
        const char* logLine;
    };
    const Case cases[] = {
        {"clear.png", "png", "Load PNG Image:"},
        {"web.WebP", "webp", "Load WebP Image:"},
        {"scan.tif", "tiff", "Load TIFF Image:"},
        {"SCAN.TIFF", "tiff", "Load TIFF Image:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPrevious();
        choice = Picture(c.name);
        const QByteArray bytes = Encoded(SeeThroughPicture(), c.format);
        ASSERT_FALSE(bytes.isEmpty()) << "no Qt writer for " << c.format;
        ASSERT_TRUE(testjpeg::WriteFile(*choice, Bytes(bytes)));
        Run();
        EXPECT_EQ(workingPicture, program.File("PCStemp.bmp"));
        EXPECT_EQ(Shown(), (std::array<int, 4>{40, 30, 286, 150}));
        const std::vector<std::string> log = LogLines();
        EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{c.logLine, *choice}));

        const std::vector<uint8_t> file = testjpeg::ReadFile(workingPicture);
        // 1078 + 40 × 30 × 4 = 5878 bytes: 32-bit pixels for each of these formats.
        ASSERT_EQ(file.size(), 1078u + 40u * 30u * 4u);
        EXPECT_EQ(Le32(file, 22), 30u);  // bottom row first, as a decoded JPEG
        const QImage shown(QString::fromStdString(workingPicture), "BMP");
        ASSERT_EQ(shown.size(), QSize(40, 30));
        EXPECT_EQ(shown.pixel(5, 0), qRgb(255, 0, 0));
        // Blue at alpha 128 over white: red and green are 255 × (255 − 128) / 255 = 127, blue
        // stays 255.
        EXPECT_EQ(shown.pixel(25, 29), qRgb(127, 127, 255));  // half blue over white
        // The fully transparent band comes out plain white.
        EXPECT_EQ(shown.pixel(35, 15), qRgb(255, 255, 255));
    }
}

TEST_F(LoadPictureTest, UnreadableImportsLeaveThePreviousPicture)
{
    const QImage picture = SeeThroughPicture();
    const QByteArray png = Encoded(picture, "png");
    const QByteArray webp = Encoded(picture, "webp");
    // The TIFF is written from an RGB32 copy, without the alpha channel.
    const QByteArray tiff = Encoded(picture.convertToFormat(QImage::Format_RGB32), "tiff");
    using enum picture::PictureProblem;
    struct Case {
        const char* name;
        QByteArray bytes;
        picture::PictureProblem problem;
    };
    const Case cases[] = {
        {"truncated.png", png.left(png.size() / 2), Damaged},
        {"no-end.png", png.left(png.size() - 12), Damaged},
        {"truncated.webp", webp.left(webp.size() / 2), Damaged},
        {"truncated.tif", tiff.left(tiff.size() / 2), Damaged},
        {"empty.png", {}, NotAPicture},
        {"text.tiff", "hello", NotAPicture},
    };
    ASSERT_TRUE(testjpeg::WriteFile(program.File("PCStemp.bmp"), {9, 9}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choice = Picture(c.name);
        ASSERT_TRUE(testjpeg::WriteFile(*choice, Bytes(c.bytes)));
        const picture::LoadedPicture loaded = Run();
        EXPECT_FALSE(loaded.path);
        EXPECT_EQ(loaded.problem, c.problem);
        EXPECT_EQ(Shown(), kPrevious);
        EXPECT_EQ(workingPicture, "Classic/Default.bmp");
        // The path is the log's last line: the format line and path were logged before the decode
        // failed.
        EXPECT_EQ(LogLines().back(), *choice);
    }
    // The two-byte temporary file is untouched after all the failed imports.
    EXPECT_EQ(testjpeg::ReadFile(program.File("PCStemp.bmp")), (std::vector<uint8_t>{9, 9}));
}

}  // namespace
