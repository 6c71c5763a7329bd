#include "TestPictures.h"

#include "screen/Screen.h"
#include "screen/ScreenDisplay.h"
#include "screen/ScreenElements.h"
#include "screen/SurfaceLoading.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using platform::Rgb565;
using platform::Surface;

namespace {

class SurfaceLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen::ResetElements();
        screen::ClearBitmapCache();
        screen::SetBackBuffer(&m_back);
    }
    void TearDown() override
    {
        screen::ResetElements();
        screen::ClearBitmapCache();
        screen::SetBackBuffer(nullptr);
    }

    struct Size {
        int w = -1, h = -1;
    };

    Size ElementSize(int id)
    {
        Size size;
        screen::GetElementSize(id, size.w, size.h);
        return size;
    }

    TempFolder m_folder;
    Surface m_back{700, 560};
};

}  // namespace

TEST_F(SurfaceLoadingTest, FileLoadsAtNaturalSizeOrStretched)
{
    // Left half red, right half blue.
    WriteBitmap("Style/Preview.bmp", 40, 20, [](int x, int) { return x < 20 ? QColor(255, 0, 0) : QColor(0, 0, 255); });

    screen::LoadElement(40, "Style/Preview.bmp", 309, 59);
    ASSERT_NE(screen::Element(40).surface, nullptr);
    EXPECT_EQ(ElementSize(40).w, 40);
    EXPECT_EQ(ElementSize(40).h, 20);
    EXPECT_EQ(screen::Element(40).x, 309);
    EXPECT_TRUE(screen::Element(40).transparent);
    EXPECT_EQ(screen::Element(40).clip.right, 700);
    EXPECT_EQ(screen::Element(40).clip.bottom, 560);
    EXPECT_EQ(screen::Element(40).surface->At(0, 0), Rgb565(255, 0, 0));
    EXPECT_EQ(screen::Element(40).surface->At(39, 19), Rgb565(0, 0, 255));

    screen::LoadElementScaled(40, "Style/Preview.bmp", 50, 25, 80, 10);
    EXPECT_EQ(ElementSize(40).w, 80);
    EXPECT_EQ(ElementSize(40).h, 10);
    EXPECT_EQ(screen::Element(40).surface->At(5, 5), Rgb565(255, 0, 0));
    EXPECT_EQ(screen::Element(40).surface->At(75, 5), Rgb565(0, 0, 255));

    // A plain load after a stretched one is at natural size again.
    screen::LoadElement(40, "Style/Preview.bmp", 309, 59);
    EXPECT_EQ(ElementSize(40).w, 40);
}

TEST_F(SurfaceLoadingTest, PathsUseBackslashesAndAnyCase)
{
    WriteBitmap("Classic/CutOut.bmp", 8, 6, QColor(255, 128, 0));
    screen::LoadElement(29, "CLASSIC\\cutout.BMP", 104, 213);
    EXPECT_EQ(ElementSize(29).w, 8);
    EXPECT_EQ(ElementSize(29).h, 6);
}

TEST_F(SurfaceLoadingTest, MissingOrForeignFileLeavesTheElementEmpty)
{
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::red);
    png.save("picture.png", "PNG");
    WriteBitmap("old.bmp", 8, 8, QColor(255, 0, 0));

    for (const char* name : {"nothing.bmp", "picture.png", "", "Style"}) {
        SCOPED_TRACE(name);
        screen::LoadElement(17, "old.bmp", 286, 150);
        screen::SetElementVisible(17, true);
        screen::LoadElement(17, name, 286, 150);
        EXPECT_EQ(screen::Element(17).surface, nullptr);
        EXPECT_EQ(ElementSize(17).w, 0);
        EXPECT_EQ(ElementSize(17).h, 0);
        EXPECT_TRUE(screen::IsElementVisible(17));   // the step machine owns visibility
        screen::DrawScreen();
        EXPECT_EQ(m_back.At(290, 155), 0);
    }
}

TEST_F(SurfaceLoadingTest, BitmapWithPixelsCutShortIsRefused)
{
    // Whole rows missing, then only the last byte: neither may reach the screen half-read.
    WriteBitmap("whole.bmp", 16, 16, QColor(90, 160, 30));
    const auto full = std::filesystem::file_size("whole.bmp");
    for (const auto cut : {full / 2, full - 1}) {
        SCOPED_TRACE(cut);
        std::filesystem::copy_file("whole.bmp", "cut.bmp", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::resize_file("cut.bmp", cut);
        int w = 0, h = 0;
        EXPECT_EQ(screen::CreateSurfaceFromBitmap("cut.bmp", w, h), nullptr);
        EXPECT_EQ(w, 0);
    }
}

TEST_F(SurfaceLoadingTest, PicturesKeepTheirBlackTransparent)
{
    WriteBitmap("PCStemp.bmp", 10, 10, [](int x, int) { return x < 5 ? QColor(0, 0, 0) : QColor(200, 200, 200); });
    screen::Background().surface = std::make_unique<Surface>(SolidSurface(700, 560, Rgb565(0, 0, 255)));
    screen::Background().width = 700;
    screen::Background().height = 560;
    screen::Background().clip = {0, 0, 700, 560};
    screen::LoadElement(17, "PCStemp.bmp", 286, 150);
    screen::SetElementVisible(17, true);
    screen::DrawScreen();
    EXPECT_EQ(m_back.At(287, 151), Rgb565(0, 0, 255));
    EXPECT_EQ(m_back.At(293, 151), Rgb565(200, 200, 200));
}

TEST_F(SurfaceLoadingTest, UnchangedFileIsDecodedOnce)
{
    WriteBitmap("Style/Default.bmp", 30, 20, QColor(10, 200, 10));
    for (int tick = 0; tick < 5; ++tick) {
        screen::LoadElement(40, "Style/Default.bmp", 309, 59);
        screen::LoadElementScaled(17, "Style/Default.bmp", 50, 25, 15, 10);
    }
    EXPECT_EQ(screen::BitmapCacheCounts().decodes, 2);
    EXPECT_EQ(screen::BitmapCacheCounts().hits, 8);

    // A rewritten file is read again, even at the same size.
    WriteBitmap("Style/Default.bmp", 30, 20, QColor(200, 10, 10));
    std::filesystem::last_write_time("Style/Default.bmp",
                                     std::filesystem::last_write_time("Style/Default.bmp") + std::chrono::seconds(1));
    screen::LoadElement(40, "Style/Default.bmp", 309, 59);
    EXPECT_EQ(screen::BitmapCacheCounts().decodes, 3);
    EXPECT_EQ(screen::Element(40).surface->At(0, 0), Rgb565(200, 10, 10));

    // A changed size is noticed without a new time stamp.
    const auto stamp = std::filesystem::last_write_time("Style/Default.bmp");
    WriteBitmap("Style/Default.bmp", 31, 20, QColor(200, 10, 10));
    std::filesystem::last_write_time("Style/Default.bmp", stamp);
    screen::LoadElement(40, "Style/Default.bmp", 309, 59);
    EXPECT_EQ(ElementSize(40).w, 31);
}

TEST_F(SurfaceLoadingTest, CreateSurfaceWritesTheSizeBackOnlyOnSuccess)
{
    WriteBitmap("a.bmp", 12, 7, QColor(1, 2, 3));
    int w = 0, h = 0;
    auto surface = screen::CreateSurfaceFromBitmap("a.bmp", w, h);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 7);
    // Only one dimension asked: the other stays natural.
    w = 24;
    h = 0;
    surface = screen::CreateSurfaceFromBitmap("a.bmp", w, h);
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 7);
    w = 5;
    h = 6;
    EXPECT_EQ(screen::CreateSurfaceFromBitmap("b.bmp", w, h), nullptr);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 6);
}
