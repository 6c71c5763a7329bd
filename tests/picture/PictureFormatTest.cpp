// The window-free parts of a picture load: the format table, the decode scale, the turns and
// the working bitmap's layout.

#include "picture/PictureDecoders.h"
#include "picture/PictureFormat.h"
#include "picture/PictureOrientation.h"
#include "picture/TempBitmap.h"

#include "TestJpeg.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Each case expects the scale divisor for a decode of width/scale by height/scale. With kWanted,
// 4000 x 3000 at scale 2 gives 2000 x 1500, which still has enough pixels.
TEST(JpegScale, TheSmallestDecodeThatKeepsTheWantedPixels)
{
    constexpr int64_t kWanted = picture::kWorkingPicturePixels;
    struct Case {
        int64_t width, height, wanted;
        int scale;
    };
    // The border cases depend on kWanted: at scale 2, 4096 x 2048 gives 2048 x 1024, exactly
    // enough, while 4094 x 2048 gives 2047 x 1024, one column short, so it stays at 1. A wanted
    // count of 0 leaves the size limit alone to decide: 4000 x 3000 is not reduced, 20000 x 20000
    // is halved, and 65535 square gets 8 either way.
    const Case cases[] = {
        {640, 480, kWanted, 1},       {4000, 3000, kWanted, 2},  // 2000 x 1500 still has enough
        {8000, 6000, kWanted, 4},     {16320, 12240, kWanted, 8}, {4096, 2048, kWanted, 2},  // exactly enough
        {4094, 2048, kWanted, 1},     {4000, 3000, 0, 1},         {20000, 20000, 0, 2},       // the limit decides
        {65535, 65535, kWanted, 8},   {65535, 65535, 0, 8},       {1, 1, kWanted, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " wanting " << c.wanted);
        EXPECT_EQ(picture::JpegScaleFor(c.width, c.height, c.wanted), c.scale);
    }
}

// A painting alone needs far less than the wizard: the decode goes smaller while the picture
// still covers the least size both ways.
TEST(JpegScale, SmallerStillWhileTheLeastSizeIsKept)
{
    // Here scale is the working scale already chosen and kept is the expected result. least is the
    // smallest width and height the decoded picture must still reach.
    struct Case {
        int64_t width, height;
        int scale;
        QSize least;
        int kept;
    };
    // For 4000 x 3000 the scale goes from 2 to 8, because 500 x 375 still covers 381 x 256. 3048 x
    // 2048 lands exactly on 381 x 256 at 8, while 3040 x 2048 falls short at 8 and stops at 4 with
    // 760 x 512. An empty least size, or one the picture never reaches, leaves the working scale
    // as it was. 4000 x 300 stays at 1, since halving it leaves 150 rows.
    const Case cases[] = {
        {4000, 3000, 2, {381, 256}, 8},   {1152, 864, 1, {381, 256}, 2},  {640, 480, 1, {381, 256}, 1},
        {3048, 2048, 1, {381, 256}, 8},   {3040, 2048, 1, {381, 256}, 4},  // 3040 / 8 is 380
        {4000, 3000, 2, {}, 2},           {4000, 300, 1, {381, 256}, 1},   // too low already
        {16320, 12240, 8, {381, 256}, 8}, {4000, 3000, 2, {5000, 10}, 2},  // never below the working scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " keeping " << c.least.width() << " x "
                                        << c.least.height());
        EXPECT_EQ(picture::JpegScaleKeeping(c.width, c.height, c.scale, c.least), c.kept);
    }
}

// Only the final extension counts, compared without regard to case. A dot in a folder name, a name
// that is only an extension, or a later unknown extension all give no format, and both HEIC and
// HEIF map to the one HEIC entry.
TEST(PictureFormat, DecidedByTheExtensionInAnyCase)
{
    struct Case {
        const char* name;
        const char* format;  // empty: none
    };
    const Case cases[] = {
        {"a.bmp", "BMP"},  {"a.JPG", "JPEG"}, {"a.jpe", "JPEG"}, {"a.Png", "PNG"},      {"a.webp", "WebP"},
        {"a.TIF", "TIFF"}, {"a.tiff", "TIFF"}, {"a.HEIC", "HEIC"}, {"a.heif", "HEIC"}, {"a.avif", "AVIF"}, {"a.gif", ""},    {"png", ""},           {"dir.png/file", ""},
        {"a.png.txt", ""}, {"a.tar.png", "PNG"}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const picture::PictureFormat* format = picture::FormatOfName(c.name);
        // A null result means no format and is compared as an empty name.
        EXPECT_EQ(format ? format->name : "", std::string_view(c.format));
    }
    // The list of names and the not-a-picture text are both pinned here, so adding or reordering a
    // format changes both expectations.
    EXPECT_EQ(picture::FormatNames(), "BMP, JPEG, PNG, WebP, TIFF, HEIC or AVIF");
    EXPECT_EQ(picture::ProblemText(picture::PictureProblem::NotAPicture),
              "The file is not a BMP, JPEG, PNG, WebP, TIFF, HEIC or AVIF picture.");
}

// Only leading bytes are passed in. Inputs too short for any signature, such as one byte or none,
// must give no format, and so must an ftyp box with an unknown brand.
TEST(PictureFormat, EachFormatKnowsItsOwnFirstBytes)
{
    struct Case {
        std::string head;
        const char* format;
    };
    // Heads that contain NUL bytes are built with an explicit length, because a string made from a
    // bare literal stops at its first NUL, so the BMP head arrives as three bytes. The ftyp
    // literals are split so the hex escape before them does not swallow the hex letter that
    // follows.
    const Case cases[] = {
        {"BM\x36\0\0\0", "BMP"},
        {"\xFF\xD8\xFF\xE0", "JPEG"},
        {"\x89PNG\r\n\x1a\n", "PNG"},
        {std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "WebP"},
        {std::string("II*\0", 4), "TIFF"},
        {std::string("MM\0*", 4), "TIFF"},
        {std::string("\0\0\0\x18" "ftypheic", 12), "HEIC"},
        {std::string("\0\0\0\x18" "ftypmif1", 12), "HEIC"},
        {std::string("\0\0\0\x1c" "ftypavif", 12), "AVIF"},
        {std::string("\0\0\0\x18" "ftypisom", 12), ""},  // a video
        {"RIFF1234WAVE", ""},
        {"GIF89a", ""},
        {"B", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The span is built over the string's bytes, read as unsigned.
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.head.data());
        const picture::PictureFormat* format = picture::FormatOfContent({bytes, c.head.size()});
        EXPECT_EQ(format ? format->name : "", std::string_view(c.format));
    }
}

TEST(PictureOrientation, EveryTurnIsUndoneByItsOpposite)
{
    // Wider and taller than one tile of the copy, with no side a multiple of it.
    const int width = 150, height = 70;
    // Each pixel is four bytes. The fill mixes a step of 7 with a term that grows every 1024
    // bytes, so misplaced pixels show up as differences.
    std::vector<uint8_t> source(size_t(width) * height * 4);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i * 7 + i / 4 / 256);
    // The table is indexed by orientation, and index 0 is unused. Orientations 6 and 8 undo each
    // other, and every other orientation is its own opposite.
    const int opposite[] = {0, 1, 2, 3, 4, 5, 8, 7, 6};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        std::vector<uint8_t> turned(source.size()), back(source.size());
        picture::OrientPixels(source.data(), width, height, orientation, turned.data());
        const bool swapped = picture::SwapsSides(orientation);
        // Only orientation 1 may leave the bytes as they were; every other turn must move
        // something.
        EXPECT_EQ(turned == source, orientation == 1);
        // When the sides swap, the turned picture is height wide and width tall, so its sizes are
        // passed in swapped.
        picture::OrientPixels(turned.data(), swapped ? height : width, swapped ? width : height, opposite[orientation],
                              back.data());
        EXPECT_TRUE(back == source);
    }
}

TEST(TempBitmap, RowsGoOutBottomFirstAndCountOneStepPerTenthColumn)
{
    QTemporaryDir folder;
    // Every case reuses the same path, and each write replaces the file before it is read back.
    const std::string path = folder.path().toStdString() + "/PCStemp.bmp";
    // stepsPerRow is the width divided by ten and rounded up, so 11 columns give 2 steps and 25
    // give 3. The expected total is that figure for each row.
    struct Case {
        int width, height, stepsPerRow;
    };
    // The last one spans several of the writer's chunks.
    const Case cases[] = {{1, 1, 1}, {10, 2, 1}, {11, 3, 2}, {25, 4, 3}, {7, 5, 1}, {1000, 700, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::vector<uint8_t> source(size_t(c.width) * c.height * 4);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = uint8_t(i * 13 + i / 7);
        int steps = 0;
        // One callback may report several steps at once, so n is summed rather than counted.
        ASSERT_TRUE(picture::WriteTempBitmap(path, source.data(), c.width, c.height, [&](int32_t n) { steps += n; }));
        EXPECT_EQ(steps, c.height * c.stepsPerRow);
        const std::vector<uint8_t> file = testjpeg::ReadFile(path);
        // The file is the fixed header block plus exactly width x height x 4 bytes, so the rows
        // carry no padding.
        ASSERT_EQ(file.size(), picture::kTempBitmapPixelOffset + source.size());
        const picture::TempBitmapHeaders headers =
            picture::MakeTempBitmapHeaders(c.width, c.height, uint32_t(source.size()));
        // Headers made for the same size must match the start of the file byte for byte.
        EXPECT_TRUE(std::equal(headers.begin(), headers.end(), file.begin()));
        const size_t row = size_t(c.width) * 4;
        // File row height - 1 - r holds source row r. With height 3, source row 0 is the file's
        // last row.
        for (int r = 0; r < c.height; ++r)
            EXPECT_TRUE(std::equal(source.begin() + r * row, source.begin() + (r + 1) * row,
                                   file.begin() + picture::kTempBitmapPixelOffset + (c.height - 1 - r) * row))
                << "row " << r;
    }
}

// Found by fuzzing: a HEIC that states 8 x 8 pixels while its stream claims 25344 x 26624.
// libheif alone decoded it, in seconds and gigabytes, and called that a success.
const uint8_t kHeicLargerThanItStates[] = {
    0x00, 0x00, 0x00, 0x1c, 0x66, 0x74, 0x79, 0x70, 0x68, 0x65, 0x69, 0x63, 0x00, 0x00, 0x00, 0x00,
    0x6d, 0x69, 0x66, 0x31, 0x68, 0x65, 0x69, 0x63, 0x6d, 0x69, 0x61, 0x66, 0x00, 0x00, 0x01, 0xaa,
    0x6d, 0x65, 0x74, 0x61, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0x68, 0x64, 0x6c, 0x72,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x70, 0x69, 0x63, 0x74, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0e, 0x70, 0x69, 0x74,
    0x6d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x10, 0x69, 0x64, 0x61, 0x74, 0x00,
    0x00, 0x00, 0x00, 0x63, 0x00, 0x68, 0x00, 0x00, 0x00, 0x00, 0x38, 0x69, 0x6c, 0x6f, 0x63, 0x01,
    0x00, 0x00, 0x00, 0x44, 0x40, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
    0xce, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x58, 0x00, 0x02, 0x00, 0x01, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00,
    0x00, 0x00, 0x38, 0x69, 0x69, 0x6e, 0x66, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    0x15, 0x69, 0x6e, 0x66, 0x65, 0x02, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x68, 0x76, 0x63,
    0x31, 0x00, 0x00, 0x00, 0x00, 0x15, 0x69, 0x6e, 0x66, 0x65, 0x02, 0x00, 0x00, 0x00, 0x00, 0x02,
    0x00, 0x00, 0x67, 0x72, 0x69, 0x64, 0x00, 0x00, 0x00, 0x00, 0xd5, 0x69, 0x70, 0x72, 0x70, 0x00,
    0x00, 0x00, 0xb3, 0x69, 0x70, 0x63, 0x6f, 0x00, 0x00, 0x00, 0x73, 0x68, 0x76, 0x63, 0x43, 0x01,
    0x03, 0x70, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1e, 0xf0, 0x00, 0xfc, 0xfd,
    0xf8, 0xf8, 0x00, 0x00, 0x0f, 0x03, 0x20, 0x00, 0x01, 0x00, 0x18, 0x40, 0x01, 0x0c, 0x01, 0xff,
    0xff, 0x03, 0x70, 0x00, 0x00, 0x03, 0x00, 0x90, 0x00, 0x00, 0x03, 0x00, 0x00, 0x03, 0x00, 0x1e,
    0xba, 0x02, 0x40, 0x21, 0x00, 0x01, 0x00, 0x27, 0x42, 0x01, 0x01, 0x03, 0x70, 0x00, 0x00, 0x03,
    0x00, 0x90, 0x00, 0x00, 0x03, 0x00, 0x00, 0x03, 0x00, 0x1e, 0xa0, 0x20, 0x81, 0x05, 0x96, 0xea,
    0xae, 0x9a, 0xe6, 0xc0, 0x80, 0x00, 0x00, 0x03, 0x00, 0x80, 0x00, 0x00, 0x03, 0x00, 0x84, 0x22,
    0x00, 0x01, 0x00, 0x06, 0x44, 0x01, 0xc1, 0x73, 0xc1, 0x89, 0x00, 0x00, 0x00, 0x14, 0x69, 0x73,
    0x70, 0x65, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00,
    0x00, 0x14, 0x69, 0x73, 0x70, 0x65, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00,
    0x00, 0x08, 0x00, 0x00, 0x00, 0x10, 0x70, 0x69, 0x78, 0x69, 0x00, 0x00, 0x00, 0x00, 0x03, 0x08,
    0x08, 0x08, 0x00, 0x00, 0x00, 0x1a, 0x69, 0x70, 0x6d, 0x61, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x01, 0x02, 0x81, 0x02, 0x00, 0x02, 0x02, 0x03, 0x84, 0x00, 0x00, 0x00, 0x1a,
    0x69, 0x72, 0x65, 0x66, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x0e, 0x64, 0x69, 0x6d, 0x67,
    0x00, 0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x60, 0x6d, 0x64, 0x61, 0x74, 0x00, 0x00,
    0x00, 0x54, 0x28, 0x01, 0xaf, 0x13, 0x21, 0xb1, 0x30, 0x68, 0xdb, 0x76, 0x86, 0xb3, 0x0c, 0x4e,
    0x1c, 0x95, 0x19, 0x09, 0x30, 0x10, 0xb7, 0xb9, 0xb0, 0x88, 0x04, 0x89, 0xcd, 0x5e, 0xc0, 0x76,
    0x6a, 0xfe, 0xb7, 0x8e, 0x83, 0x6e, 0x18, 0x24, 0x99, 0xfe, 0x4c, 0xb4, 0x25, 0x47, 0xc9, 0xe4,
    0x74, 0x42, 0x7c, 0xba, 0x79, 0x6e, 0x6a, 0xc4, 0x15, 0x08, 0xcb, 0x74, 0x26, 0x5d, 0x2c, 0x0b,
    0xb2, 0x79, 0xcd, 0x38, 0x50, 0x93, 0xd9, 0xf2, 0x4a, 0xdf, 0xdc, 0x59, 0xf1, 0x16, 0xd8, 0xc0,
    0xa5, 0x25, 0xde, 0xc1, 0x87, 0xdc,
};

TEST(HeifPicture, AStreamLargerThanTheFileStatesIsRefusedBeforeDecoding)
{
    // Only the name and the bytes are given; the remaining fields stay empty or zero.
    const picture::PictureFile file{"small.heic", std::span<const uint8_t>(kHeicLargerThanItStates), {}, 0, {}, {}, {}};
    const picture::PictureResult<picture::Picture> decoded = picture::DecodeThroughHeif(file);
    // The decode must fail, and TooLarge must be the reason it gives.
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.Reason().problem, picture::PictureProblem::TooLarge);
}

}  // namespace
