/*
 * Checks how screen::Screen turns BMP files into element surfaces. It covers natural and stretched
 * placement, paths written with backslashes and any letter case, empty elements after missing,
 * foreign or cut files, a decode cache that watches each file's time stamp and size, pictures kept
 * in memory, and which elements draw black opaquely. Every test writes its own pictures with
 * WriteBitmap into the temporary folder that is current while it runs. The fixture builds a
 * 700x560 back buffer, a TestDisplay over it and the Screen that draws into it. Results are read
 * back from element fields, the Bitmaps() counters and back-buffer pixels after DrawScreen.
 */
#include "TestPictures.h"

#include "platform/input/InputState.h"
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
using enum screen::ElementId;
using screen::ElementId;

namespace {

// Members are built in declaration order, so m_folder is current before any file is touched.
// m_back also exists before m_display takes its address, and m_display and m_input exist before
// m_screen binds to them.
class SurfaceLoadingTest : public ::testing::Test {
protected:
    // The defaults of -1 differ from every size the tests expect, including the 0 of an empty
    // element.
    struct Size {
        int w = -1, h = -1;
    };

    // Copies screen::Size into the local pair so the tests can compare .w and .h one at a time.
    Size ElementSize(ElementId id)
    {
        const screen::Size size = m_screen.ElementSize(id);
        return {size.width, size.height};
    }

    CurrentTempFolder m_folder;
    Surface m_back{700, 560};
    TestDisplay m_display{&m_back};
    platform::InputState m_input;
    screen::Screen m_screen{m_display, m_input};
};

}  // namespace

// The 40x20 picture is red where x < 20 and blue from there on, so sampling a column tells which
// half of the source it came from.
TEST_F(SurfaceLoadingTest, FileLoadsAtNaturalSizeOrStretched)
{
    // Left half red, right half blue.
    WriteBitmap("Style/Preview.bmp", 40, 20, [](int x, int) { return x < 20 ? QColor(255, 0, 0) : QColor(0, 0, 255); });

    m_screen.LoadElement(StylePreview, "Style/Preview.bmp", {309, 59});
    ASSERT_NE(m_screen.Element(StylePreview).surface, nullptr);
    EXPECT_EQ(ElementSize(StylePreview).w, 40);
    EXPECT_EQ(ElementSize(StylePreview).h, 20);
    EXPECT_EQ(m_screen.Element(StylePreview).x, 309);
    EXPECT_TRUE(m_screen.Element(StylePreview).transparent);
    // The clip is the whole 700x560 back buffer, not the picture's own rectangle.
    EXPECT_EQ(m_screen.Element(StylePreview).clip.right, 700);
    EXPECT_EQ(m_screen.Element(StylePreview).clip.bottom, 560);
    EXPECT_EQ(m_screen.Element(StylePreview).surface->At(0, 0), Rgb565(255, 0, 0));
    EXPECT_EQ(m_screen.Element(StylePreview).surface->At(39, 19), Rgb565(0, 0, 255));

    // Stretched to 80x10, each source column covers two target columns. Column 5 comes from source
    // column 2 or 3 (red), and column 75 from 37 or 38 (blue).
    m_screen.LoadElementScaled(StylePreview, "Style/Preview.bmp", {50, 25}, {80, 10});
    EXPECT_EQ(ElementSize(StylePreview).w, 80);
    EXPECT_EQ(ElementSize(StylePreview).h, 10);
    EXPECT_EQ(m_screen.Element(StylePreview).surface->At(5, 5), Rgb565(255, 0, 0));
    EXPECT_EQ(m_screen.Element(StylePreview).surface->At(75, 5), Rgb565(0, 0, 255));

    // A plain load after a stretched one is at natural size again.
    m_screen.LoadElement(StylePreview, "Style/Preview.bmp", {309, 59});
    // A plain load must drop the 80x10 stretch of the previous call rather than reuse it.
    EXPECT_EQ(ElementSize(StylePreview).w, 40);
}

TEST_F(SurfaceLoadingTest, PathsUseBackslashesAndAnyCase)
{
    WriteBitmap("Classic/CutOut.bmp", 8, 6, QColor(255, 128, 0));
    // The file is written as Classic/CutOut.bmp but asked for with backslashes and different case,
    // so the loader has to convert separators and match names regardless of case.
    m_screen.LoadElement(CropFrame, "CLASSIC\\cutout.BMP", {104, 213});
    EXPECT_EQ(ElementSize(CropFrame).w, 8);
    EXPECT_EQ(ElementSize(CropFrame).h, 6);
}

TEST_F(SurfaceLoadingTest, MissingOrForeignFileLeavesTheElementEmpty)
{
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::red);
    png.save("picture.png", "PNG");
    WriteBitmap("old.bmp", 8, 8, QColor(255, 0, 0));

    // The four names are a file that does not exist, a real PNG, an empty name and a name with no
    // extension.
    for (const char* name : {"nothing.bmp", "picture.png", "", "Style"}) {
        SCOPED_TRACE(name);
        // Each round first fills the element from old.bmp, so the failing load must clear a loaded
        // surface, not just leave an empty one empty.
        m_screen.LoadElement(SelectArtPicture, "old.bmp", {286, 150});
        m_screen.SetElementVisible(SelectArtPicture, true);
        m_screen.LoadElement(SelectArtPicture, name, {286, 150});
        EXPECT_EQ(m_screen.Element(SelectArtPicture).surface, nullptr);
        EXPECT_EQ(ElementSize(SelectArtPicture).w, 0);
        EXPECT_EQ(ElementSize(SelectArtPicture).h, 0);
        EXPECT_TRUE(m_screen.IsElementVisible(SelectArtPicture));  // the step machine owns visibility
        m_screen.DrawScreen();
        // Point (290, 155) lies inside where the 8x8 old.bmp sat at (286, 150), so a stale picture
        // would show there instead of the cleared 0.
        EXPECT_EQ(m_back.At(290, 155), 0);
    }
}

TEST_F(SurfaceLoadingTest, BitmapWithPixelsCutShortIsRefused)
{
    // Whole rows missing, then only the last byte: neither may reach the screen half-read.
    WriteBitmap("whole.bmp", 16, 16, QColor(90, 160, 30));
    const auto full = std::filesystem::file_size("whole.bmp");
    // Half the file loses whole pixel rows; one byte short loses only the last byte of the pixel
    // data.
    for (const auto cut : {full / 2, full - 1}) {
        SCOPED_TRACE(cut);
        // A fresh copy each round is needed because resize_file shrinks cut.bmp in place.
        std::filesystem::copy_file("whole.bmp", "cut.bmp", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::resize_file("cut.bmp", cut);
        m_screen.LoadElement(SelectArtPicture, "cut.bmp", {286, 150});
        EXPECT_EQ(m_screen.Element(SelectArtPicture).surface, nullptr);
        EXPECT_EQ(ElementSize(SelectArtPicture).w, 0);
    }
}

TEST_F(SurfaceLoadingTest, UnchangedFileIsDecodedOnce)
{
    WriteBitmap("Style/Default.bmp", 30, 20, QColor(10, 200, 10));
    // Ten loads in all, five at natural size and five stretched to 15x10. Each placement is
    // decoded once, leaving 8 loads served from the cache.
    for (int tick = 0; tick < 5; ++tick) {
        m_screen.LoadElement(StylePreview, "Style/Default.bmp", {309, 59});
        m_screen.LoadElementScaled(SelectArtPicture, "Style/Default.bmp", {50, 25}, {15, 10});
    }
    EXPECT_EQ(m_screen.Bitmaps().Counts().decodes, 2);
    EXPECT_EQ(m_screen.Bitmaps().Counts().hits, 8);

    // A rewritten file is read again, even at the same size.
    WriteBitmap("Style/Default.bmp", 30, 20, QColor(200, 10, 10));
    // Moving the stamp one second on gives the rewrite a different time even if both writes fall
    // within the file system's time resolution.
    std::filesystem::last_write_time("Style/Default.bmp",
                                     std::filesystem::last_write_time("Style/Default.bmp") + std::chrono::seconds(1));
    m_screen.LoadElement(StylePreview, "Style/Default.bmp", {309, 59});
    // Only the natural-size load ran, so one more decode: 3.
    EXPECT_EQ(m_screen.Bitmaps().Counts().decodes, 3);
    EXPECT_EQ(m_screen.Element(StylePreview).surface->At(0, 0), Rgb565(200, 10, 10));

    // A changed size is noticed without a new time stamp.
    const auto stamp = std::filesystem::last_write_time("Style/Default.bmp");
    WriteBitmap("Style/Default.bmp", 31, 20, QColor(200, 10, 10));
    // Putting the old stamp back leaves the larger file size, from the 31-pixel rows, as the only
    // sign of the change.
    std::filesystem::last_write_time("Style/Default.bmp", stamp);
    m_screen.LoadElement(StylePreview, "Style/Default.bmp", {309, 59});
    EXPECT_EQ(ElementSize(StylePreview).w, 31);
}

TEST_F(SurfaceLoadingTest, CreateSurfaceWritesTheSizeBackOnlyOnSuccess)
{
    WriteBitmap("a.bmp", 12, 7, QColor(1, 2, 3));
    int w = 0, h = 0;
    // w and h are in-out: 0 asks for the natural size, and on success the size actually used is
    // written back.
    auto surface = m_screen.Bitmaps().CreateSurfaceFromBitmap("a.bmp", w, h);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 7);
    // Only one dimension asked: the other stays natural.
    w = 24;
    h = 0;
    // With w = 24 and h = 0 only the width is stretched, and h comes back as the natural 7.
    surface = m_screen.Bitmaps().CreateSurfaceFromBitmap("a.bmp", w, h);
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 7);
    w = 5;
    h = 6;
    // b.bmp was never written, so the call returns null and leaves 5 and 6 untouched.
    EXPECT_EQ(m_screen.Bitmaps().CreateSurfaceFromBitmap("b.bmp", w, h), nullptr);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 6);
}

TEST_F(SurfaceLoadingTest, AKeptPictureIsShownFromMemoryWhateverTheFileHolds)
{
    // The temporary picture of a JPEG load is rewritten in place, possibly with the same
    // time stamp and size; what the loader kept is what is shown, and the file is not read.
    WriteBitmap("PCStemp.bmp", 16, 8, QColor(200, 10, 10));
    // This first load decodes the file, which is the single decode counted at the end.
    m_screen.LoadElement(SelectArtPicture, "PCStemp.bmp", {286, 150});
    QImage kept(16, 8, QImage::Format_RGB32);
    kept.fill(QColor(10, 10, 200));
    // Replaces what is held for this name with a blue picture, and the file is then deleted, so
    // red on screen would mean a fresh read.
    m_screen.Bitmaps().KeepPicture("PCStemp.bmp", kept);
    std::filesystem::remove("PCStemp.bmp");

    m_screen.LoadElement(SelectArtPicture, "PCStemp.bmp", {286, 150});
    EXPECT_EQ(m_screen.Element(SelectArtPicture).surface->At(0, 0), Rgb565(10, 10, 200));
    // Even stretching to 32x16 is done from the kept picture, so decodes stays at 1.
    m_screen.LoadElementScaled(ResizeArtPicture, "PCStemp.bmp", {0, 0}, {32, 16});
    EXPECT_EQ(m_screen.ElementSize(ResizeArtPicture), (screen::Size{32, 16}));
    EXPECT_EQ(m_screen.Bitmaps().Counts().decodes, 1);
}

TEST_F(SurfaceLoadingTest, OnlyTheUserPictureDrawsItsBlackOpaque)
{
    // A black-and-white picture over the green that stands for the wall behind it.
    WriteBitmap("photo.bmp", 10, 10, [](int x, int) { return x < 5 ? QColor(0, 0, 0) : QColor(255, 255, 255); });
    struct Case {
        ElementId id;
        bool blackShows;
    };
    // The two user-picture elements draw black as black; StylePreview and CropFrame let the wall
    // show through black.
    const Case cases[] = {
        {SelectArtPicture, true}, {ResizeArtPicture, true}, {StylePreview, false}, {CropFrame, false}};
    constexpr uint16_t kWall = Rgb565(0, 255, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(screen::Index(c.id));
        // Clears the elements from the previous case so only the current one can draw over the
        // wall.
        m_screen.ResetElements();
        // A green background makes any pixel that an element leaves undrawn easy to tell from
        // black.
        m_screen.Background().surface = std::make_unique<Surface>(SolidSurface(700, 560, kWall));
        m_screen.Background().clip = {0, 0, 700, 560};
        for (bool scaled : {false, true}) {
            if (scaled)
                m_screen.LoadElementScaled(c.id, "photo.bmp", {100, 100}, {20, 20});
            else
                m_screen.LoadElement(c.id, "photo.bmp", {100, 100});
            m_screen.Show(c.id);
            m_screen.DrawScreen();
            // (101, 101) lies in the black left half, at natural size (100–109) and stretched
            // (100–119) alike.
            EXPECT_EQ(m_back.At(101, 101), c.blackShows ? Rgb565(0, 0, 0) : kWall);
            // The rightmost white column is 109 for the 10-wide load and 119 for the 20-wide
            // stretch, so white must be drawn in both.
            EXPECT_EQ(m_back.At(scaled ? 119 : 109, 101), Rgb565(255, 255, 255));
        }
    }
}
