/*
 * Checks how a picture is scaled, centred and cropped on the screen. It covers which crop move the
 * held keys and left button choose, how a loaded picture is shrunk to fit or enlarged to cover a
 * 128 by 86 crop, and how the crop offset and its frame follow arrows, drags and clicks. The
 * fixture builds a screen over an off-screen surface and a shared input state. ShowInStepThree
 * fits and centres the picture before centring the crop, so m_offset is set before any test moves
 * it.
 */
#include "TestPictures.h"

#include "app/PictureFitting.h"
#include "platform/input/InputState.h"
#include "screen/Screen.h"
#include "screen/ScreenDisplay.h"

#include <gtest/gtest.h>

#include <optional>

using app::Point;
using app::Size;
using enum screen::ElementId;
using screen::ElementId;

namespace {

// The crop frame bitmap written in ShowInStepThree is 4 pixels wider and taller than this, and
// ExpectFrameOnCrop expects its corner 2 pixels up and left of the crop's corner.
constexpr Size kCrop{128, 86};

}  // namespace

// The table fixes a priority: Right beats Left, Left beats Up, Up beats Down, and any arrow beats
// the button. The "down" case holds the button over the picture yet still expects Down; Space is
// no arrow, so it leaves the button to decide.
TEST(PictureFitting, HeldKeysWinOverTheButtonInAFixedOrder)
{
    struct Case {
        const char* name;
        std::set<int> keys;
        bool button, over;
        app::CropMove expected;
    };
    const Case cases[] = {
        {"nothing held", {}, false, true, app::CropMove::None},
        {"right", {Qt::Key_Right}, false, false, app::CropMove::Right},
        {"right before left", {Qt::Key_Left, Qt::Key_Right}, false, false, app::CropMove::Right},
        {"left before up", {Qt::Key_Left, Qt::Key_Up}, false, false, app::CropMove::Left},
        {"up before down", {Qt::Key_Down, Qt::Key_Up}, false, false, app::CropMove::Up},
        {"down", {Qt::Key_Down}, true, true, app::CropMove::Down},
        {"button over the picture", {Qt::Key_Space}, true, true, app::CropMove::AtCursor},
        {"button elsewhere", {}, true, false, app::CropMove::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::InputState input;
        input.keysDown = c.keys;
        input.leftButtonDown = c.button;
        EXPECT_EQ(app::ChooseCropMove(input, c.over), c.expected);
    }
}

// Members are built in declaration order, so m_back must precede m_display, which takes its
// address, and m_display and m_input must precede m_screen.
class PictureFittingElements : public ::testing::Test {
protected:
    Size ElementSize(ElementId id) const { return m_screen.ElementSize(id); }
    Point ElementPos(ElementId id) const { return m_screen.ElementPos(id); }

    // The step-3 picture as the step machine shows it, with its crop frame.
    void ShowInStepThree(const std::string& path)
    {
        WriteBitmap("Classic/CutOut.bmp", 132, 90, QColor(255, 128, 0));
        m_screen.LoadElement(CropFrame, "Classic\\CutOut.bmp", {104, 213});
        m_screen.LoadElement(ResizeArtPicture, path, {286, 150});
        app::FitPicture(m_screen, ResizeArtPicture, path);
        app::CentrePicture(m_screen, ResizeArtPicture);
        // For a 200x100 picture this leaves m_offset at {36, 7}, that is (200 - 128) / 2 and (100
        // - 86) / 2.
        app::CentreCrop(m_screen, m_offset, kCrop);
    }
    void ExpectFrameOnCrop()
    {
        const Point picture = ElementPos(ResizeArtPicture);
        EXPECT_EQ(ElementPos(CropFrame), (Point{picture.x + m_offset.x - 2, picture.y + m_offset.y - 2}));
    }

    CurrentTempFolder m_folder;
    platform::Surface m_back{screen::kScreenSize.width, screen::kScreenSize.height};
    screen::SurfaceDisplay m_display{&m_back};
    platform::InputState m_input;
    screen::Screen m_screen{m_display, m_input};
    Point m_offset;
};

TEST_F(PictureFittingElements, AutoResizeEnlargesASmallPictureToCoverTheCrop)
{
    WriteBitmap("PCStemp.bmp", 100, 50, QColor(90, 120, 200));
    ShowInStepThree("PCStemp.bmp");
    app::AutoResize(m_screen, "PCStemp.bmp", m_offset, kCrop);
    // Covering the 128x86 crop keeps the 2:1 shape of 100x50: the height goes to 86, so the width
    // goes to 172, and the crop is centred at (172 - 128) / 2 = 22 across and 0 down.
    EXPECT_EQ(ElementSize(ResizeArtPicture), (Size{172, 86}));
    EXPECT_EQ(ElementPos(ResizeArtPicture), painting::CentredPosition({172, 86}));
    EXPECT_TRUE(m_screen.IsElementVisible(ResizeArtPicture));
    EXPECT_EQ(m_offset, (Point{22, 0}));
    ExpectFrameOnCrop();
}

TEST_F(PictureFittingElements, LargePicturesAreFittedAndCentred)
{
    WriteBitmap("big.bmp", 1000, 500, QColor(90, 120, 200));
    m_screen.LoadElement(SelectArtPicture, "big.bmp", {286, 150});
    app::FitPicture(m_screen, SelectArtPicture, "big.bmp");
    // 1000x500 comes down to 593 wide; half of 593 is 296.5, kept as 296.
    EXPECT_EQ(ElementSize(SelectArtPicture), (Size{593, 296}));
    EXPECT_EQ(ElementPos(SelectArtPicture), (Point{50, 25}));
    app::CentrePicture(m_screen, SelectArtPicture);
    EXPECT_EQ(ElementPos(SelectArtPicture), painting::CentredPosition({593, 296}));

    // A picture that fits is left as loaded.
    WriteBitmap("small.bmp", 300, 200, QColor(90, 120, 200));
    m_screen.LoadElement(SelectArtPicture, "small.bmp", {286, 150});
    app::FitPicture(m_screen, SelectArtPicture, "small.bmp");
    EXPECT_EQ(ElementSize(SelectArtPicture), (Size{300, 200}));
    EXPECT_EQ(ElementPos(SelectArtPicture), (Point{286, 150}));
}

TEST_F(PictureFittingElements, EnlargeForCropLeavesTheCropFrameAlone)
{
    WriteBitmap("PCStemp.bmp", 100, 50, QColor(90, 120, 200));
    m_screen.SetElementPos(CropFrame, {1, 2});
    m_screen.LoadElement(SelectArtPicture, "PCStemp.bmp", {286, 150});
    app::EnlargeForCrop(m_screen, "PCStemp.bmp", kCrop);
    EXPECT_EQ(ElementSize(SelectArtPicture), (Size{172, 86}));
    EXPECT_EQ(ElementPos(SelectArtPicture), painting::CentredPosition({172, 86}));
    EXPECT_TRUE(m_screen.IsElementVisible(SelectArtPicture));
    EXPECT_EQ(ElementPos(CropFrame), (Point{1, 2}));
}

TEST_F(PictureFittingElements, MakeBiggerAndSmallerReloadFromTheFile)
{
    WriteBitmap("PCStemp.bmp", 200, 100, QColor(90, 120, 200));
    ShowInStepThree("PCStemp.bmp");
    app::MakeBigger(m_screen, "PCStemp.bmp", m_offset, kCrop);
    // One step bigger adds a tenth, 200x100 to 220x110, and re-centres the crop at (220 - 128) / 2
    // = 46 and (110 - 86) / 2 = 12.
    EXPECT_EQ(ElementSize(ResizeArtPicture), (Size{220, 110}));
    EXPECT_EQ(ElementPos(ResizeArtPicture), painting::CentredPosition({220, 110}));
    EXPECT_EQ(m_offset, (Point{46, 12}));
    ExpectFrameOnCrop();

    app::MakeSmaller(m_screen, "PCStemp.bmp", m_offset, kCrop);
    // A tenth off the current size, 220x110, not off the file's 200x100.
    EXPECT_EQ(ElementSize(ResizeArtPicture), (Size{198, 99}));
    ExpectFrameOnCrop();

    // At the crop's size, Make Smaller resizes to cover the crop instead.
    m_screen.LoadElementScaled(ResizeArtPicture, "PCStemp.bmp", {50, 25}, {130, 88});
    app::MakeSmaller(m_screen, "PCStemp.bmp", m_offset, kCrop);
    // A tenth off 130x88 would be 117x79, which no longer covers 128x86, so the picture gets the
    // covering 172x86 instead.
    EXPECT_EQ(ElementSize(ResizeArtPicture), (Size{172, 86}));
    EXPECT_EQ(m_offset, (Point{22, 0}));
}

TEST_F(PictureFittingElements, MakeBiggerAt540WideDoesNothing)
{
    WriteBitmap("PCStemp.bmp", 540, 300, QColor(90, 120, 200));
    ShowInStepThree("PCStemp.bmp");
    const Point before = ElementPos(ResizeArtPicture);
    const Point offset = m_offset;
    app::MakeBigger(m_screen, "PCStemp.bmp", m_offset, kCrop);
    EXPECT_EQ(ElementSize(ResizeArtPicture), (Size{540, 300}));
    EXPECT_EQ(ElementPos(ResizeArtPicture), before);
    EXPECT_EQ(m_offset, offset);
}

TEST_F(PictureFittingElements, HeldArrowsMoveTheCropOnePixelPerTickUpToTheEdges)
{
    WriteBitmap("PCStemp.bmp", 200, 100, QColor(90, 120, 200));
    ShowInStepThree("PCStemp.bmp");
    // The crop can travel from 0 to 200 - 128 = 72 across and from 0 to 100 - 86 = 14 down.
    ASSERT_EQ(m_offset, (Point{36, 7}));

    struct Case {
        int key;
        Point afterOne, atEdge;
    };
    // The cases share m_offset and run in order, so Left starts at the right edge 72 and Up at the
    // bottom edge 14; 300 ticks outlast the longest travel of 72.
    const Case cases[] = {
        {Qt::Key_Right, {37, 7}, {72, 7}},
        {Qt::Key_Left, {71, 7}, {0, 7}},
        {Qt::Key_Down, {0, 8}, {0, 14}},
        {Qt::Key_Up, {0, 13}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        m_input.keysDown = {c.key};
        EXPECT_TRUE(app::TrackCrop(m_screen, m_input, m_offset, kCrop));
        EXPECT_EQ(m_offset, c.afterOne);
        for (int tick = 0; tick < 300; ++tick)
            app::TrackCrop(m_screen, m_input, m_offset, kCrop);
        EXPECT_EQ(m_offset, c.atEdge);
        ExpectFrameOnCrop();
    }

    m_input.keysDown.clear();
    EXPECT_FALSE(app::TrackCrop(m_screen, m_input, m_offset, kCrop));
}

TEST_F(PictureFittingElements, HeldButtonDragsTheCropCentre)
{
    WriteBitmap("PCStemp.bmp", 200, 100, QColor(90, 120, 200));
    ShowInStepThree("PCStemp.bmp");
    const Point picture = ElementPos(ResizeArtPicture);
    platform::InputState& input = m_input;
    input.leftButtonDown = true;

    // The crop's centre goes to the cursor: 100 - 128 / 2 = 36 and 50 - 86 / 2 = 7.
    input.cursorX = picture.x + 100;
    input.cursorY = picture.y + 50;
    EXPECT_TRUE(app::TrackCrop(m_screen, m_input, m_offset, kCrop));
    EXPECT_EQ(m_offset, (Point{36, 7}));

    input.cursorX = picture.x + 190;  // near the right edge: clamped
    input.cursorY = picture.y + 2;
    // 190 - 64 = 126 is clamped to 72, and 2 - 43 = -41 is clamped to 0.
    EXPECT_TRUE(app::TrackCrop(m_screen, m_input, m_offset, kCrop));
    EXPECT_EQ(m_offset, (Point{72, 0}));
    ExpectFrameOnCrop();

    input.cursorX = picture.x - 5;  // off the picture: nothing moves
    EXPECT_FALSE(app::TrackCrop(m_screen, m_input, m_offset, kCrop));
    EXPECT_EQ(m_offset, (Point{72, 0}));

    input.leftButtonDown = false;  // a click centres too
    input.cursorX = picture.x + 70;
    input.cursorY = picture.y + 60;
    // 70 - 64 = 6 across, while 60 - 43 = 17 is clamped to the bottom limit 14.
    app::CropAtCursor(m_screen, {input.cursorX, input.cursorY}, m_offset, kCrop);
    EXPECT_EQ(m_offset, (Point{6, 14}));
}

TEST_F(PictureFittingElements, MissingPictureChangesNothingAndNeverHangs)
{
    // No file of this name is written, so each call finds no picture and the element never gets a
    // surface.
    app::AutoResize(m_screen, "missing.bmp", m_offset, kCrop);
    app::MakeSmaller(m_screen, "missing.bmp", m_offset, kCrop);
    app::EnlargeForCrop(m_screen, "missing.bmp", kCrop);
    EXPECT_EQ(m_screen.Element(ResizeArtPicture).surface, nullptr);
    EXPECT_FALSE(m_screen.IsElementVisible(ResizeArtPicture));
}
