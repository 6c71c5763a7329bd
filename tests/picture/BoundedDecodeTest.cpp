// Every picture bounded: small files that claim huge pictures, and large legal pictures,
// each decoded in a child process whose time and peak memory are watched; and the
// row-by-row decoders give the pixels the whole-picture decode gave where nothing is
// made smaller.

#include "BuildPaths.h"
#include "foundation/GAlloc.h"
#include "picture/CodecBinding.h"
#include "picture/PictureDecoders.h"
#include "picture/PictureFormat.h"
#include "picture/RowReducer.h"
#include "pixlode/PixlodeApi.h"
#include "tests/MemoryMeasure.h"

#include "TestJpeg.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace boundedtest {

using RowReducerOrder = picture::RowReducer::Order;

using namespace testpictures;

// This is the built codec library, passed to every loader call here that takes a codec path.
const std::string kCodec = std::string(PICTORIA_PROGRAM_DIR) + "/libpixlode.so";

// ---- What a decode in a child process cost -------------------------------------------

struct Outcome {
    bool finished = false;  // false: killed, by the clock or a crash
    bool loaded = false;
    // Stays -1 unless a failed load stores its problem code. RunBounded parses it back from the
    // child's text.
    int problem = -1;
    // Written last on the child's line and read to the line's end, so it may contain spaces.
    std::string text;
    int width = 0, height = 0;
    long grownKb = 0;  // the peak resident size above the one before the decode
};

// Scans /proc/self/status for the line that starts with `field`. stol parses the kilobyte count
// after the prefix and skips its leading spaces. The result is -1 if no line matches.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

// Runs `work` in a child with at most 20 s and 4 GB of address space (so a blow-up fails
// there instead of taking the machine), measuring its peak resident size from the start.
Outcome RunBounded(const std::function<Outcome()>& work)
{
    int pipeEnds[2];
    // If no pipe can be made, a default Outcome comes back with `finished` false, so the caller
    // treats it as killed.
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // SIGALRM's default action ends the child when time runs out. Without memory measurement,
        // the clock gets 300 s and the address-space limit below is not set.
        alarm(kMemoryMeasured ? 20 : 300);
        // 4ull << 30 is 4 GiB, used as both the soft and the hard limit.
        const rlimit space{4ull << 30, 4ull << 30};
        if (kMemoryMeasured)
            setrlimit(RLIMIT_AS, &space);
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        // The resident size is taken after the peak is reset, so grownKb is the new peak minus
        // this starting size.
        const long before = StatusKb("VmRSS:");
        Outcome outcome = work();
        outcome.grownKb = StatusKb("VmHWM:") - before;
        std::ostringstream out;
        // The fields are separated by spaces, with the free text last because it may contain
        // spaces.
        out << outcome.loaded << ' ' << outcome.problem << ' ' << outcome.width << ' ' << outcome.height << ' '
            << outcome.grownKb << ' ' << outcome.text;
        const std::string text = out.str();
        (void)!write(pipeEnds[1], text.data(), text.size());
        // _exit skips atexit handlers and static destructors, including gtest's, in this forked
        // copy of the test program.
        _exit(0);
    }
    // The parent closes its write end so that read returns 0 once the child exits or is killed.
    close(pipeEnds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome;
    std::istringstream in(text);
    // If the child was killed by the alarm, by a crash or by a failed allocation under the limit,
    // either WIFEXITED is false or the text is empty and parsing fails. Either way, `finished` is
    // false.
    outcome.finished = WIFEXITED(status) && (in >> outcome.loaded >> outcome.problem >> outcome.width >> outcome.height
                                             >> outcome.grownKb);
    // std::ws skips the single space before the text.
    std::getline(in >> std::ws, outcome.text);
    return outcome;
}

// Runs the loader in the child and reports either the decoded picture's size or the problem and
// its message text.
Outcome LoadInChild(const std::string& path)
{
    return RunBounded([&] {
        Outcome outcome;
        picture::PictureResult<picture::Picture> loaded = picture::LoadPictureFile(path, kCodec);
        outcome.loaded = bool(loaded);
        if (loaded) {
            outcome.width = loaded->image.width();
            outcome.height = loaded->image.height();
        } else {
            outcome.problem = int(loaded.Reason().problem);
            outcome.text = picture::ProblemText(loaded.Reason());
        }
        return outcome;
    });
}

// ---- Hostile and large files -----------------------------------------------------------

class BoundedDecode : public testing::Test {
protected:
    QTemporaryDir m_dir;
    // Each test gets its own temporary folder, removed when the fixture is destroyed.
    std::string File(const std::string& name) const { return m_dir.path().toStdString() + "/" + name; }
};

TEST_F(BoundedDecode, SmallFilesClaimingHugePicturesEndQuicklyAndSmall)
{
    using picture::PictureProblem;
    struct Case {
        const char* name;
        std::function<bool(const std::string& path)> make;
        PictureProblem problem;
        const char* text;  // the start of the message; empty: the problem's own
    };
    // Worked sizes: 65500 × 65500 is about 4290 megapixels, over the 1000 in the message. 30000 ×
    // 30000 is 900 megapixels, under that limit, so it is refused on memory instead. 23000 × 23000
    // is 529 megapixels, within both rules, so it fails as Damaged when its data runs out. The
    // bitmap's 16384 × 16384 is about 268 megapixels, over the 100 allowed there.
    const Case cases[] = {
        {"progressive.jpg", [](const std::string& p) { return Write(p, JpegClaiming(65500, 65500, TJSAMP_420, TJFLAG_PROGRESSIVE)); },
         PictureProblem::TooLarge, "The picture is 65500 × 65500 pixels; Pictoria opens pictures up to 1000 megapixels."},
        {"progressive30k.jpg", [](const std::string& p) { return Write(p, JpegClaiming(30000, 30000, TJSAMP_420, TJFLAG_PROGRESSIVE)); },
         PictureProblem::TooLarge,
         "The picture is 30000 × 30000 pixels and stored progressively, so decoding it takes 2575 MB; Pictoria lets "
         "one picture take up to 256 MB."},
        {"progressive10k.jpg", [](const std::string& p) { return Write(p, JpegClaiming(10000, 10000, TJSAMP_420, TJFLAG_PROGRESSIVE)); },
         PictureProblem::TooLarge, "The picture is 10000 × 10000 pixels and stored progressively, so decoding it takes 287 MB"},
        // Within the memory rule: its scans end long before the rows the header claims.
        {"grey10k.jpg", [](const std::string& p) { return Write(p, JpegClaiming(10000, 10000, TJSAMP_GRAY, TJFLAG_PROGRESSIVE)); },
         PictureProblem::Damaged, ""},
        {"baseline.jpg", [](const std::string& p) { return Write(p, JpegClaiming(65500, 65500, TJSAMP_420, 0)); },
         PictureProblem::TooLarge, "The picture is 65500 × 65500 pixels;"},
        {"baseline23k.jpg", [](const std::string& p) { return Write(p, JpegClaiming(23000, 23000, TJSAMP_420, 0)); },
         PictureProblem::Damaged, ""},
        {"claims.bmp", [](const std::string& p) { return Write(p, RleBmpEndingAtOnce(16384, 16384)); },
         PictureProblem::TooLarge, "The picture is 16384 × 16384 pixels; Pictoria opens pictures up to 100 megapixels."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(c.name);
        ASSERT_TRUE(c.make(path));
        const Outcome outcome = LoadInChild(path);
        ASSERT_TRUE(outcome.finished) << "killed: it hung or blew up";
        EXPECT_FALSE(outcome.loaded);
        EXPECT_EQ(outcome.problem, int(c.problem)) << outcome.text;
        // An empty `text` checks only the problem. rfind at position 0 returning 0 means the
        // message starts with the expected text.
        if (*c.text) {
            EXPECT_EQ(outcome.text.rfind(c.text, 0), 0u) << outcome.text;
        }
        // grownKb is in kilobytes, so the bound is 100 MB.
        if (kMemoryMeasured)
            EXPECT_LT(outcome.grownKb, 100 * 1024);
    }
}

TEST_F(BoundedDecode, LargeLegalPicturesAreDecodedSmallWithoutTheirFullSize)
{
    struct Case {
        const char* name;
        std::function<bool(const std::string& path)> make;
        int width, height;  // at the working size
    };
    // A 16-bit RGBA row has 8 bytes per pixel. Bytes 6 and 7 of each pixel are alpha and set to
    // 0xFF, so the picture is opaque. The colour bytes vary with the pixel index and the row.
    auto rgba16 = [](int y, std::vector<uint8_t>& row) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = uint8_t((i % 8 == 6 || i % 8 == 7) ? 0xFF : i / 8 + size_t(y));
    };
    // The expected working sizes match dividing each side by a whole factor and rounding up: 10000
    // / 6 gives 1667, 4000 / 3 gives 1334, 5000 / 3 gives 1667, and 6000 / 4 gives 1500.
    const Case cases[] = {
        // A 10000 × 10000 picture of one run and its end: a kilobyte.
        {"rle.bmp", [](const std::string& p) { return Write(p, RleBmpEndingAtOnce(10000, 10000)); }, 1667, 1667},
        {"plain.bmp", [](const std::string& p) { return Write(p, PlainBmp(6000, 4000)); }, 2000, 1334},
        {"deep.png",
         [&](const std::string& p) { return WritePng(p, 6000, 6000, 16, PNG_COLOR_TYPE_RGB_ALPHA, false, rgba16); },
         1500, 1500},
        {"interlaced.png",
         [](const std::string& p) { return WritePng(p, 6000, 5000, 8, PNG_COLOR_TYPE_RGB, true, Pattern); }, 2000,
         1667},
        {"strips.tif", [](const std::string& p) { return WriteTiff(p, 6000, 6000, 8); }, 1500, 1500},
        {"tiles.tif", [](const std::string& p) { return WriteTiff(p, 6000, 6000, 0); }, 1500, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(c.name);
        ASSERT_TRUE(c.make(path));
        const Outcome outcome = LoadInChild(path);
        ASSERT_TRUE(outcome.finished) << "killed: it hung or blew up";
        EXPECT_TRUE(outcome.loaded) << outcome.text;
        EXPECT_EQ(outcome.width, c.width);
        EXPECT_EQ(outcome.height, c.height);
        if (kMemoryMeasured)
            EXPECT_LT(outcome.grownKb, 100 * 1024);
    }
}

// Another program cuts the file short after it was opened and before (or while) it is
// decoded: a mapped file's missing pages would kill the process; read, it is refused.
TEST_F(BoundedDecode, AFileCutShortUnderTheDecoderIsRefusedAsDamaged)
{
    struct Case {
        const char* name;
        std::function<bool(const std::string& path)> make;
    };
    const Case cases[] = {
        {"plain.bmp", [](const std::string& p) { return Write(p, PlainBmp(1500, 1000)); }},
        {"rle.bmp", [](const std::string& p) {
             // Runs of 250 pixels, four to a row, and the picture's end.
             std::vector<uint8_t> bytes = BmpHeaders(1000, 1000, 8, 1, 256);
             for (int row = 0; row < 1000; ++row) {
                 for (int run = 0; run < 4; ++run)
                     bytes.insert(bytes.end(), {250, uint8_t(row + run)});
                 // In RLE8, the pair 0, 0 ends a row, and the pair 0, 1 after the loop ends the
                 // bitmap.
                 bytes.insert(bytes.end(), {0, 0});
             }
             bytes.insert(bytes.end(), {0, 1});
             return Write(p, bytes);
         }},
        {"rows.png", [](const std::string& p) { return WritePng(p, 1500, 1000, 8, PNG_COLOR_TYPE_RGB, false, Pattern); }},
        {"interlaced.png",
         [](const std::string& p) { return WritePng(p, 1500, 1000, 8, PNG_COLOR_TYPE_RGB, true, Pattern); }},
        {"strips.tif", [](const std::string& p) { return WriteTiff(p, 1500, 1000, 8); }},
        {"tiles.tif", [](const std::string& p) { return WriteTiff(p, 1500, 1000, 0); }},
        {"photo.jpg", [](const std::string& p) { return Write(p, testjpeg::Encode(testjpeg::Gradient(1500, 1000))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(c.name);
        ASSERT_TRUE(c.make(path));
        // The truncation happens in the child, after ReadPictureFile and before DecodePicture, so
        // the decoder works from a source whose file has shrunk to half its size. If reading or
        // truncating fails, `problem` stays -1 and the problem check fails.
        const Outcome outcome = RunBounded([&] {
            Outcome result;
            picture::PictureResult<picture::PictureSource> source = picture::ReadPictureFile(path);
            if (!source || ::truncate(path.c_str(), off_t(source->file.size() / 2)) != 0)
                return result;
            const picture::PictureResult<picture::Picture> decoded = picture::DecodePicture(*source, kCodec);
            result.loaded = bool(decoded);
            if (!decoded) {
                result.problem = int(decoded.Reason().problem);
                result.text = picture::ProblemText(decoded.Reason());
            }
            return result;
        });
        ASSERT_TRUE(outcome.finished) << "killed: it crashed";
        EXPECT_FALSE(outcome.loaded);
        EXPECT_EQ(outcome.problem, int(picture::PictureProblem::Damaged)) << outcome.text;
        // Every format, row-based or tiled, must give this exact text.
        EXPECT_EQ(outcome.text, "The file is damaged or incomplete.");
    }
}

// The codec library's own full-size decode, as the codec contract's caller makes it: the
// caller's block for the claimed size is only touched where rows are decoded.
TEST_F(BoundedDecode, TheCodecsFullSizeDecodeStopsAtTheFilesData)
{
    const std::string path = File("claims.jpg");
    ASSERT_TRUE(Write(path, JpegClaiming(23000, 23000, TJSAMP_420, 0)));
    const Outcome outcome = RunBounded([&] {
        Outcome result;
        // If the codec cannot be bound, the default Outcome leaves width 0, and the width check
        // below fails.
        if (picture::BindCodec(kCodec) == 0)
            return result;
        char zeros[256] = {};
        void* stream = picture::PixlodeGopen(path.c_str(), zeros);
        void* handle = nullptr;
        picture::PixlodeOpen(&handle, stream, path.c_str());
        void* description = handle ? picture::PixlodeInfo(handle, 0) : nullptr;
        if (description) {
            int32_t words[8];
            // The first eight 32-bit words of the description are copied out, and the width and
            // height are taken at their named word indexes.
            std::memcpy(words, description, sizeof words);
            result.width = words[kPixlodeWidthWord];
            result.height = words[kPixlodeHeightWord];
            // The size is computed in 64 bits and then narrowed: 23000 × 23000 × 4 is
            // 2,116,000,000, which still fits under INT32_MAX.
            void* pixels = galloc(int32_t(int64_t(result.width) * result.height * 4));
            // `loaded` is expected false, because the file's scan data ends long before the 23000
            // rows it claims.
            result.loaded = pixels && picture::PixlodeRead(handle, description, pixels, result.width * 4) != 0;
        }
        picture::PixlodeClose(handle);
        // The codec is unbound after the handle is closed, in the child that bound it.
        picture::UnbindCodec();
        return result;
    });
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.width, 23000);
    EXPECT_FALSE(outcome.loaded);
    // The block is about 2 GB, but only the pages the rows actually write count toward the
    // resident peak.
    if (kMemoryMeasured)
        EXPECT_LT(outcome.grownKb, 50 * 1024);
}

// ---- The same pixels as the whole-picture decode ---------------------------------------

std::vector<uint8_t> Bytes(const QImage& image, const char* format, int quality = -1)
{
    // Encodes the image in memory through Qt's writer for `format`. An empty vector comes back if
    // the writer fails. A quality of -1 keeps the writer's default.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return std::vector<uint8_t>(data.begin(), data.end());
}

// Each channel follows a fixed formula of x and y, so every run builds the same picture. Alpha
// varies only when `transparent` is set.
QImage Sample(int width, int height, bool transparent)
{
    QImage image(width, height, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 9 % 256, y * 5 % 256, (x * y) % 256, transparent ? (x * 37 + y) % 256 : 255));
    return image;
}

TEST_F(BoundedDecode, RowDecodersGiveTheWholePictureDecodesPixels)
{
    struct Case {
        const char* name;
        std::function<bool(const std::string& path)> make;
    };
    // The inner lambda copies the image with [=], so the temporary QImage from Sample stays alive
    // in each case's `make`.
    auto qtFile = [](const QImage& image, const char* format, int quality = -1) {
        return [=](const std::string& p) { return Write(p, Bytes(image, format, quality)); };
    };
    const Case cases[] = {
        {"rgb.png", qtFile(Sample(37, 23, false), "png")},
        {"rgba.png", qtFile(Sample(37, 23, true), "png")},
        {"deep.png", qtFile(Sample(37, 23, true).convertToFormat(QImage::Format_RGBA64), "png")},
        {"grey.png", qtFile(Sample(37, 23, false).convertToFormat(QImage::Format_Grayscale16), "png")},
        {"palette.png", [](const std::string& p) {
             return WritePng(p, 19, 11, 8, PNG_COLOR_TYPE_PALETTE, false, [](int y, std::vector<uint8_t>& row) {
                 for (size_t i = 0; i < row.size(); ++i)
                     row[i] = uint8_t((i + size_t(y)) % 4);
             });
         }},
        {"interlaced.png", [](const std::string& p) { return WritePng(p, 37, 23, 8, PNG_COLOR_TYPE_RGB, true, Pattern); }},
        {"strips.tif", [](const std::string& p) { return WriteTiff(p, 37, 23, 5); }},
        {"tiles.tif", [](const std::string& p) { return WriteTiff(p, 100, 70, 0); }},
        {"turned.tif", [](const std::string& p) { return WriteTiff(p, 37, 23, 4, 6); }},
        {"lossy.webp", qtFile(Sample(37, 23, false), "webp", 80)},
        {"lossless.webp", qtFile(Sample(37, 23, true), "webp", 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(c.name);
        ASSERT_TRUE(c.make(path));
        // `ours` goes through the program's row decoders and `whole` through Qt's whole-picture
        // decode of the same bytes. Both must agree on orientation, file size and every pixel,
        // since QImage equality compares size, format and pixel data.
        picture::PictureResult<picture::PictureSource> source = picture::ReadPictureFile(path);
        ASSERT_TRUE(source);
        const picture::PictureResult<picture::Picture> ours = picture::DecodePicture(*source);
        const std::vector<uint8_t> bytes = testjpeg::ReadFile(path);
        picture::PictureFile file;
        file.path = path;
        file.bytes = bytes;
        const picture::PictureResult<picture::Picture> whole = picture::DecodeThroughQt(file);
        ASSERT_TRUE(ours) << picture::ProblemText(ours.Reason());
        ASSERT_TRUE(whole);
        EXPECT_EQ(ours->orientation, whole->orientation);
        EXPECT_EQ(ours->fileSize, whole->fileSize);
        EXPECT_TRUE(ours->image == whole->image);
    }
}

// Made smaller, each pixel is the mean of its block, whichever order the rows came in.
TEST_F(BoundedDecode, ReducedPixelsAreTheMeansOfTheirBlocks)
{
    // 5 × 3 grey levels, reduced by 2: blocks of 2 × 2, narrower at the right and bottom.
    const uint32_t grey[3][5] = {{0, 10, 20, 30, 40}, {2, 12, 22, 32, 42}, {100, 110, 120, 130, 141}};
    // Worked means: {0, 10, 2, 12} sums to 24, and 24 / 4 = 6. {20, 30, 22, 32} sums to 104, and
    // 104 / 4 = 26. The right column's {40, 42} gives 41. The bottom row's pairs give 105 and 125.
    // The corner's single 141 stays 141.
    const uint32_t means[2][3] = {{6, 26, 41}, {105, 125, 141}};
    for (RowReducerOrder order : {picture::RowReducer::Order::InRows, picture::RowReducer::Order::AnyOrder}) {
        picture::RowReducer reducer(5, 3, 2, order);
        std::vector<uint32_t> row(5);
        const int rows[] = {2, 1, 0};  // bottom first, as a bitmap stores them
        for (int y : rows) {
            for (int x = 0; x < 5; ++x)
                row[size_t(x)] = grey[y][x] * 0x010101u;
            reducer.AddRow(y, row.data());
        }
        const QImage image = reducer.Take();
        ASSERT_EQ(image.size(), QSize(3, 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(image.pixel(x, y), 0xFF000000u | means[y][x] * 0x010101u) << x << "," << y;
    }
    // Large blocks, whose sums no longer fit the narrow ways of adding and dividing, give
    // the same rounded means (blocks of 256 pixels a row are the last summed side by side,
    // of 65536 pixels the last divided by multiplication).
    for (int factor : {255, 256, 257, 300}) {
        SCOPED_TRACE(factor);
        // A width of 2 × factor + 1 gives three block columns, the last one pixel wide. A height
        // of factor + 7 gives two block rows, the last one 7 rows high. For a factor of 256, that
        // is 513 × 263 reduced to 3 × 2.
        const int width = factor * 2 + 1, height = factor + 7;
        auto pixel = [](int x, int y) { return uint32_t((x * 7 + y * 3) % 256) << 16 | uint32_t((x ^ y) & 255) << 8 | 255u; };
        picture::RowReducer reducer(width, height, factor);
        std::vector<uint32_t> row(static_cast<size_t>(width));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                row[size_t(x)] = pixel(x, y);
            reducer.AddRow(y, row.data());
        }
        const QImage image = reducer.Take();
        ASSERT_EQ(image.size(), QSize(3, 2));
        for (int by = 0; by < 2; ++by)
            for (int bx = 0; bx < 3; ++bx) {
                uint64_t sums[3] = {}, count = 0;
                for (int y = by * factor; y < std::min(height, (by + 1) * factor); ++y)
                    for (int x = bx * factor; x < std::min(width, (bx + 1) * factor); ++x, ++count)
                        for (int c = 0; c < 3; ++c)
                            sums[c] += pixel(x, y) >> (16 - 8 * c) & 0xFF;
                // Adding half the count before dividing rounds halves up, matching the rounding
                // the reducer is expected to use.
                auto mean = [&](int c) { return uint32_t((sums[c] + count / 2) / count); };
                EXPECT_EQ(image.pixel(bx, by), 0xFF000000u | mean(0) << 16 | mean(1) << 8 | mean(2)) << bx << "," << by;
            }
    }
    // Interlaced and plain rows of one picture give one result.
    const std::string plain = File("plain.png"), interlaced = File("interlaced.png");
    ASSERT_TRUE(WritePng(plain, 301, 203, 8, PNG_COLOR_TYPE_RGB, false, Pattern));
    ASSERT_TRUE(WritePng(interlaced, 301, 203, 8, PNG_COLOR_TYPE_RGB, true, Pattern));
    // 301 × 203 comes out as 101 × 68, each side divided by 3 and rounded up.
    const auto a = picture::LoadPictureFile(plain, {}, 5000), b = picture::LoadPictureFile(interlaced, {}, 5000);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->image.size(), QSize(101, 68));
    EXPECT_TRUE(a->image == b->image);
}

// A few kilobytes claiming 23000 × 23000 through the full-size decode: the pixels' pages come
// only as rows are written, and the rows end with the data, long before the claim.
TEST_F(BoundedDecode, AFullSizeDecodeOfAHugeClaimTakesOnlyWhatItsDataFills)
{
    const std::string path = File("claims23k.jpg");
    ASSERT_TRUE(Write(path, JpegClaiming(23000, 23000, TJSAMP_420, 0)));
    // A file of at most 4 KB shows that the 23000 × 23000 claim lives only in the header.
    ASSERT_LE(std::filesystem::file_size(path), 4096u);
    const Outcome outcome = RunBounded([&] {
        Outcome result;
        picture::PictureResult<picture::Picture> loaded = picture::LoadPictureFile(path, kCodec, 0);
        result.loaded = bool(loaded);
        if (!loaded)
            result.problem = int(loaded.Reason().problem);
        return result;
    });
    ASSERT_TRUE(outcome.finished) << "killed: it hung or blew up";
    EXPECT_FALSE(outcome.loaded);
    // The result is Damaged, not TooLarge: at 529 megapixels the claim passes the size rule, and
    // the decode then runs out of data.
    EXPECT_EQ(outcome.problem, int(picture::PictureProblem::Damaged));
    if (kMemoryMeasured)
        EXPECT_LT(outcome.grownKb, 50 * 1024);
}

// For a painting alone a photo is decoded at the smallest scale that still covers the least
// size, upright; it is laid out at the size the wizard's decode would have.
TEST_F(BoundedDecode, APhotoForAPaintingAloneIsDecodedSmallAndLaidOutAsTheWizards)
{
    struct Case {
        int width, height;
        QSize least;
        QSize image, working;
    };
    // Worked cases for the least size of 381 × 256: 2400 × 1800 at 1/8 would be 300 wide, under
    // 381, so it decodes at 1/4, giving 600 × 450. 800 × 600 at 1/4 would be 200, so it decodes at
    // 1/2, giving 400 × 300. 600 × 400 at 1/2 would be 300, so it stays full size. An empty least
    // size keeps full size.
    const Case cases[] = {
        {2400, 1800, {381, 256}, {600, 450}, {2400, 1800}},
        {2400, 1800, {}, {2400, 1800}, {2400, 1800}},
        {2900, 2900, {381, 256}, {725, 725}, {1450, 1450}},
        {800, 600, {381, 256}, {400, 300}, {800, 600}},
        {600, 400, {381, 256}, {600, 400}, {600, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::string path = File("photo.jpg");
        ASSERT_TRUE(Write(path, testjpeg::Encode(testjpeg::Gradient(c.width, c.height))));
        const auto loaded = picture::LoadPictureFile(path, kCodec, picture::kWorkingPicturePixels, c.least);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->image.size(), c.image);
        // The working size, as distinct from the decoded size, is the layout size. For 2900 × 2900
        // it is 1450 × 1450 while the image itself is 725 × 725.
        EXPECT_EQ(loaded->workingSize, c.working);
        EXPECT_EQ(loaded->fileSize, QSize(c.width, c.height));
    }
}

}  // namespace boundedtest
