// The window-free parts of a picture load: the format table, the decode scale, the turns and
// the working bitmap's layout.

#include "picture/PictureFormat.h"
#include "picture/PictureOrientation.h"
#include "picture/TempBitmap.h"

#include "TestJpeg.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(JpegScale, TheSmallestDecodeThatKeepsTheWantedPixels)
{
    constexpr int64_t kWanted = picture::kWorkingPicturePixels;
    struct Case {
        int64_t width, height, wanted;
        int scale;
    };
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
        EXPECT_EQ(format ? format->name : "", std::string_view(c.format));
    }
    EXPECT_EQ(picture::FormatNames(), "BMP, JPEG, PNG, WebP, TIFF, HEIC or AVIF");
    EXPECT_EQ(picture::ProblemText(picture::PictureProblem::NotAPicture),
              "The file is not a BMP, JPEG, PNG, WebP, TIFF, HEIC or AVIF picture.");
}

TEST(PictureFormat, EachFormatKnowsItsOwnFirstBytes)
{
    struct Case {
        std::string head;
        const char* format;
    };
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
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.head.data());
        const picture::PictureFormat* format = picture::FormatOfContent({bytes, c.head.size()});
        EXPECT_EQ(format ? format->name : "", std::string_view(c.format));
    }
}

TEST(PictureOrientation, EveryTurnIsUndoneByItsOpposite)
{
    // Wider and taller than one tile of the copy, with no side a multiple of it.
    const int width = 150, height = 70;
    std::vector<uint8_t> source(size_t(width) * height * 4);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i * 7 + i / 4 / 256);
    const int opposite[] = {0, 1, 2, 3, 4, 5, 8, 7, 6};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        std::vector<uint8_t> turned(source.size()), back(source.size());
        picture::OrientPixels(source.data(), width, height, orientation, turned.data());
        const bool swapped = picture::SwapsSides(orientation);
        EXPECT_EQ(turned == source, orientation == 1);
        picture::OrientPixels(turned.data(), swapped ? height : width, swapped ? width : height, opposite[orientation],
                              back.data());
        EXPECT_TRUE(back == source);
    }
}

TEST(TempBitmap, RowsGoOutBottomFirstAndCountOneStepPerTenthColumn)
{
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/PCStemp.bmp";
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
        ASSERT_TRUE(picture::WriteTempBitmap(path, source.data(), c.width, c.height, [&](int32_t n) { steps += n; }));
        EXPECT_EQ(steps, c.height * c.stepsPerRow);
        const std::vector<uint8_t> file = testjpeg::ReadFile(path);
        ASSERT_EQ(file.size(), picture::kTempBitmapPixelOffset + source.size());
        const picture::TempBitmapHeaders headers =
            picture::MakeTempBitmapHeaders(c.width, c.height, uint32_t(source.size()));
        EXPECT_TRUE(std::equal(headers.begin(), headers.end(), file.begin()));
        const size_t row = size_t(c.width) * 4;
        for (int r = 0; r < c.height; ++r)
            EXPECT_TRUE(std::equal(source.begin() + r * row, source.begin() + (r + 1) * row,
                                   file.begin() + picture::kTempBitmapPixelOffset + (c.height - 1 - r) * row))
                << "row " << r;
    }
}

}  // namespace
