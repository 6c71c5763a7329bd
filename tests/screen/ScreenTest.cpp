/*
 * Tests how screen::Screen composes elements onto a 700 by 560 back buffer, using a TestDisplay
 * whose hooks observe what reaches the renderer. Give plants an element in the state loading would
 * leave it, and MoveCursor drives the input the screen reads while drawing. The tests cover
 * clipping, draw order and colour keys, renderer timing, hit testing and highlight swaps, label
 * and status text placement, picture textures, frames composed at whole factors and change
 * detection. The ScreenFit tests at the end check how the screen is fitted into a window and how
 * window positions map back to screen pixels.
 */
#include "TestPictures.h"

#include "platform/display/Blit.h"
#include "platform/display/ScreenFit.h"
#include "platform/input/InputState.h"
#include "screen/Screen.h"
#include "screen/ScreenDisplay.h"
#include "screen/ScreenElements.h"
#include "screen/SurfaceLoading.h"

#include <QFont>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using platform::Rgb565;
using platform::Surface;
using enum screen::ElementId;
using screen::ElementId;

namespace {

constexpr uint16_t kRed = Rgb565(255, 0, 0);
constexpr uint16_t kGreen = Rgb565(0, 255, 0);
constexpr uint16_t kBlue = Rgb565(0, 0, 255);

class ScreenTest : public ::testing::Test {
protected:
    // An element as LoadElement leaves it: keyed on black, clipped to the back buffer.
    void Give(ElementId id, Surface surface, int x, int y, bool visible = true)
    {
        screen::ScreenElement& e = m_screen.Element(id);
        // Width and height are read before the surface is moved into the element.
        e.width = surface.Width();
        e.height = surface.Height();
        e.surface = std::make_unique<Surface>(std::move(surface));
        // Keying on black makes 0 pixels transparent, which the hole and hollow tests rely on.
        screen::SetColorKeyBlack(e.surface.get());
        e.x = x;
        e.y = y;
        e.transparent = true;
        e.clip = {0, 0, m_back.Width(), m_back.Height()};
        e.visible = visible;
    }

    void MoveCursor(int x, int y)
    {
        m_input.cursorX = x;
        m_input.cursorY = y;
    }

    int CountPixels(uint16_t colour) const
    {
        // Counts exact matches over the whole buffer, so on a black buffer the count of a solid
        // element's colour equals its visible area.
        int count = 0;
        for (int y = 0; y < m_back.Height(); ++y)
            for (int x = 0; x < m_back.Width(); ++x)
                count += m_back.At(x, y) == colour;
        return count;
    }

    Surface m_back{700, 560};
    TestDisplay m_display{&m_back};
    platform::InputState m_input;
    screen::Screen m_screen{m_display, m_input};
};

struct ClipCase {
    const char* name;
    int x, y;
    int visibleWidth, visibleHeight;  // of a 20 by 10 element
};

}  // namespace

TEST_F(ScreenTest, ElementsAreClippedToTheBackBuffer)
{
    // For example, x = -5 leaves 20 - 5 = 15 columns visible, and (695, 557) leaves 5 by 3.
    const ClipCase cases[] = {
        {"inside", 100, 100, 20, 10},
        {"past the left edge", -5, 100, 15, 10},
        {"past the top edge", 100, -4, 20, 6},
        {"past the right edge", 690, 100, 10, 10},
        {"past the bottom edge", 100, 555, 20, 5},
        {"past a corner", 695, 557, 5, 3},
        {"outside to the right", 700, 100, 0, 0},
        {"outside to the left", -20, 100, 0, 0},
        {"outside below", 100, 600, 0, 0},
        {"outside above", 100, -10, 0, 0},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_screen.ResetElements();
        Give(StylePreview, SolidSurface(20, 10, kRed), c.x, c.y);
        m_screen.DrawScreen();
        EXPECT_EQ(CountPixels(kRed), c.visibleWidth * c.visibleHeight);
        if (c.visibleWidth > 0) {
            // The first visible pixel is the element's position pulled into the buffer, such as
            // (0, 100) for x = -5.
            EXPECT_EQ(m_back.At(std::max(c.x, 0), std::max(c.y, 0)), kRed);
        }
        // Drawing records the clipped part in source; negative extents count as zero, so fully
        // outside cases give an area of 0.
        const screen::Rect& source = m_screen.Element(StylePreview).source;
        EXPECT_EQ(std::max(source.right - source.left, 0) * std::max(source.bottom - source.top, 0),
                  c.visibleWidth * c.visibleHeight);
    }
}

TEST_F(ScreenTest, BlackIsTransparentAndIdsDrawInOrder)
{
    Give(StartDown, SolidSurface(40, 40, kRed), 100, 100);
    // A 20 by 20 green ring with a black 10 by 10 centre at 5..14; placed at 110, the hole covers
    // 115..124.
    Surface ring = SolidSurface(20, 20, kGreen);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            ring.Row(y)[x] = 0;
    Give(GiloPaintMid, std::move(ring), 110, 110);
    // TipBox draws on top elsewhere, but hidden it must leave no pixels.
    Give(TipBox, SolidSurface(10, 10, kBlue), 300, 300, false);  // hidden
    m_screen.DrawScreen();
    EXPECT_EQ(m_back.At(112, 112), kGreen);  // higher id on top
    EXPECT_EQ(m_back.At(120, 120), kRed);    // through the black hole
    EXPECT_EQ(m_back.At(135, 135), kRed);
    EXPECT_EQ(CountPixels(kBlue), 0);
}

TEST_F(ScreenTest, UserPictureAndCropFrameLieAboveTheDecorationsAndBelowTheTipBox)
{
    constexpr uint16_t kOrange = Rgb565(255, 128, 0);
    constexpr uint16_t kGrey = Rgb565(128, 128, 128);
    // The picture spans 100..159, Gilo 110..139 and the easel 130..169, so (135, 135) lies under
    // all three.
    Give(ResizeArtPicture, SolidSurface(60, 60, kRed), 100, 100);
    Give(CropFrame, SolidSurface(20, 20, kOrange), 100, 100);
    Give(EaselResize, SolidSurface(40, 40, kGrey), 130, 130);
    Give(GiloPaintMid, SolidSurface(30, 30, kGreen), 110, 110);
    Give(TipBox, SolidSurface(10, 10, kBlue), 150, 150);
    m_screen.DrawScreen();
    EXPECT_EQ(m_back.At(112, 112), kOrange);  // the crop frame over Gilo
    EXPECT_EQ(m_back.At(135, 135), kRed);     // the picture over Gilo and the easel
    EXPECT_EQ(m_back.At(165, 165), kGrey);    // the easel where the picture is not
    EXPECT_EQ(m_back.At(155, 155), kBlue);    // the tip box over everything
}

TEST_F(ScreenTest, BackgroundIsOpaqueAndTheRendererDrawsBetweenItAndTheElements)
{
    screen::ScreenElement& background = m_screen.Background();
    Surface picture = SolidSurface(700, 560, kBlue);
    picture.Row(0)[0] = 0;
    background.surface = std::make_unique<Surface>(std::move(picture));
    background.width = 700;
    background.height = 560;
    background.clip = {0, 0, 700, 560};
    Give(CentreWell, SolidSurface(10, 10, kRed), 0, 0);

    std::vector<uint16_t> seenByRenderer;
    // The hook sees blue at (1, 1), where CentreWell later paints red, so it runs before the
    // elements; its green at (50, 50) survives, so the background is not redrawn after it.
    m_display.draw = ([&] {
        seenByRenderer.push_back(m_back.At(1, 1));
        seenByRenderer.push_back(m_back.At(50, 50));
        m_back.Row(50)[50] = kGreen;
    });
    m_screen.DrawScreen();
    EXPECT_EQ(seenByRenderer, (std::vector<uint16_t>{kBlue, kBlue}));
    EXPECT_EQ(m_back.At(0, 0), kRed);
    EXPECT_EQ(m_back.At(50, 50), kGreen);
    // Outside every element the opaque background shows.
    EXPECT_EQ(m_back.At(20, 20), kBlue);
}

TEST_F(ScreenTest, HitTestIgnoresVisibility)
{
    // Places rectangles without drawing, so SaveUp has a position while still hidden.
    m_screen.PlaceLayoutRectangles();
    ASSERT_FALSE(m_screen.IsElementVisible(SaveUp));
    MoveCursor(442, 512);
    EXPECT_TRUE(m_screen.HitElement(SaveUp));
    // The hit area runs from x = 442 up to but not including 567, and includes y = 552.
    MoveCursor(442 + 124, 512 + 40);
    EXPECT_TRUE(m_screen.HitElement(SaveUp));
    MoveCursor(442 + 125, 512);
    EXPECT_FALSE(m_screen.HitElement(SaveUp));
    MoveCursor(441, 512);
    EXPECT_FALSE(m_screen.HitElement(SaveUp));
}

TEST_F(ScreenTest, ExitSwapsToItsHighlightUnderTheCursor)
{
    m_screen.PlaceLayoutRectangles();
    // This point lies inside Exit's area, so drawing swaps in the lit image.
    MoveCursor(630, 500);
    m_screen.DrawScreen();
    EXPECT_TRUE(m_screen.IsElementVisible(ExitLit));
    EXPECT_FALSE(m_screen.IsElementVisible(Exit));
    MoveCursor(10, 10);
    m_screen.DrawScreen();
    EXPECT_TRUE(m_screen.IsElementVisible(Exit));
    EXPECT_FALSE(m_screen.IsElementVisible(ExitLit));
}

TEST_F(ScreenTest, StyleArrowsHighlightOnlyWhileShown)
{
    m_screen.PlaceLayoutRectangles();
    struct Arrow {
        ElementId normal, highlighted;
        int x, y;
    };
    for (const Arrow& arrow : {Arrow{StyleLeft, StyleLeftLit, 260, 100}, Arrow{StyleRight, StyleRightLit, 425, 120}}) {
        SCOPED_TRACE(screen::Index(arrow.normal));
        // Hiding all four starts each round with neither arrow shown.
        for (ElementId id : {StyleLeft, StyleLeftLit, StyleRight, StyleRightLit})
            m_screen.SetElementVisible(id, false);
        MoveCursor(arrow.x, arrow.y);
        m_screen.DrawScreen();
        // Hovering over a hidden arrow lights nothing.
        EXPECT_FALSE(m_screen.IsElementVisible(arrow.normal));
        EXPECT_FALSE(m_screen.IsElementVisible(arrow.highlighted));

        m_screen.SetElementVisible(arrow.normal, true);
        m_screen.DrawScreen();
        // Once the normal arrow is shown, the next draw under the cursor swaps in the lit one.
        EXPECT_TRUE(m_screen.IsElementVisible(arrow.highlighted));
        EXPECT_FALSE(m_screen.IsElementVisible(arrow.normal));

        // (350, 300) is away from both arrows, so the normal image comes back.
        MoveCursor(350, 300);
        m_screen.DrawScreen();
        EXPECT_TRUE(m_screen.IsElementVisible(arrow.normal));
        EXPECT_FALSE(m_screen.IsElementVisible(arrow.highlighted));
    }
}

TEST_F(ScreenTest, PressedLabelsSitTwoPixelsLower)
{
    struct Pair {
        ElementId up, down;
    };
    const Pair pairs[] = {{AboutUp, AboutDown},
                          {StartUp, StartDown},
                          {NextUp, NextDown},
                          {BackUp, BackDown},
                          {LoadPictureUp, LoadPictureDown},
                          {AutoresizeUp, AutoresizeDown},
                          {BiggerUp, BiggerDown},
                          {SmallerUp, SmallerDown},
                          {CatalogUp, CatalogDown},
                          {SaveUp, SaveDown},
                          {ColorUp, ColorDown},
                          {TextureUp, TextureDown}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(screen::Index(p.up));
        // The pressed image is one pixel narrower; for a height of 41 the raised label spans 7..34
        // and the pressed one 9..32.
        const screen::Rect up = screen::LabelRect(p.up, 125, 41);
        const screen::Rect down = screen::LabelRect(p.down, 124, 41);
        EXPECT_EQ(down.top, up.top + 2);
        EXPECT_EQ(down.bottom, up.bottom - 2);
        EXPECT_EQ(up.top, 7);
        EXPECT_EQ(up.bottom, 34);
    }
    // The horizontal limits depend on the button: BackUp gets 15..110, LoadPictureUp 3..125.
    const screen::Rect side = screen::LabelRect(BackUp, 125, 41);
    EXPECT_EQ(side.left, 15);
    EXPECT_EQ(side.right, 110);
    const screen::Rect centre = screen::LabelRect(LoadPictureUp, 125, 41);
    EXPECT_EQ(centre.left, 3);
    EXPECT_EQ(centre.right, 125);
}

TEST_F(ScreenTest, LabelTooWideWrapsOntoASecondCentredLine)
{
    const QFont font = screen::CreateInterfaceFont();
    m_screen.SetInterfaceFont(font);
    Give(LoadPictureUp, SolidSurface(125, 60, kBlue), 0, 0);
    const screen::Rect rect{15, 7, 110, 60};
    auto paintedRows = [&](const std::string& text, int& left, int& right) {
        // Re-given on each call, so every measurement starts from a clean blue surface.
        Give(LoadPictureUp, SolidSurface(125, 60, kBlue), 0, 0);
        m_screen.DrawElementText(LoadPictureUp, text, rect);
        const Surface& s = *m_screen.Element(LoadPictureUp).surface;
        int top = s.Height(), bottom = -1;
        left = s.Width();
        right = -1;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (s.At(x, y) == Rgb565(255, 255, 255)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Returns the painted height in rows and passes the outermost white columns back through
        // left and right.
        return bottom - top + 1;
    };
    int left = 0, right = 0;
    const int oneLine = paintedRows("Next", left, right);
    // Centred: the white text's margins inside the rectangle match within a few pixels.
    EXPECT_NEAR(left - rect.left, rect.right - 1 - right, 8);  // side bearings differ
    const int twoLines = paintedRows("Wrapping happens here", left, right);
    // A second line adds more than 8 rows to the height of one.
    EXPECT_GT(twoLines, oneLine + 8);
    EXPECT_NEAR(left - rect.left, rect.right - 1 - right, 8);
}

TEST_F(ScreenTest, StatusTextIsDrawnCentredAtTheBottom)
{
    const QFont font = screen::CreateInterfaceFont();
    m_screen.SetInterfaceFont(font);
    m_screen.SetStatusText("Step 3 of 6: Resize the art");
    m_screen.DrawScreen();
    int white = 0, shadow = 0, left = 700, right = -1;
    for (int y = 0; y < 560; ++y) {
        for (int x = 0; x < 700; ++x) {
            const uint16_t p = m_back.At(x, y);
            if (p == 0)
                continue;
            // Non-black pixels must lie in columns 47..653 and from row 438 down.
            EXPECT_TRUE(x >= 47 && x < 654 && y >= 438) << x << "," << y;
            if (p == Rgb565(255, 255, 255)) {
                ++white;
                left = std::min(left, x);
                right = std::max(right, x);
            }
            // Pixels of this dark grey are the shadow, which must also be present.
            shadow += p == Rgb565(25, 25, 25);
        }
    }
    EXPECT_GT(white, 50);
    EXPECT_GT(shadow, 10);
    // Left margin is measured from 47 and right margin to 653.
    EXPECT_NEAR(left - 47, 653 - right, 8);  // side bearings differ
}

TEST_F(ScreenTest, PresentHandsOverTheBackBuffer)
{
    const Surface* presented = nullptr;
    // The hook records the address, so the test checks that the back buffer itself is handed over.
    m_display.present = ([&](const Surface& back) { presented = &back; });
    m_screen.PresentScreen();
    EXPECT_EQ(presented, &m_back);
    // With no back buffer, neither call reaches the present hook.
    m_display.back = nullptr;
    presented = nullptr;
    m_screen.PresentScreen();
    m_screen.DrawScreen();
    EXPECT_EQ(presented, nullptr);
}

TEST_F(ScreenTest, PictureTextureHoldsTheCropInItsTopLeftCorner)
{
    Surface picture(10, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            picture.Row(y)[x] = static_cast<uint16_t>(1000 + 10 * y + x);
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror ? "mirrored" : "as it is");
        // Crops 5 by 3 from (2, 1) into an 8 by 8 texture; mirrored, texture column 0 takes
        // picture column 6 and column 4 takes column 2.
        const Surface texture = screen::BuildPictureTexture(picture, 2, 1, 5, 3, 8, 8, mirror);
        ASSERT_EQ(texture.Width(), 8);
        ASSERT_EQ(texture.Height(), 8);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(texture.At(x, y), picture.At(mirror ? 2 + 4 - x : 2 + x, 1 + y)) << x << "," << y;
        // Beyond the crop the last column and row repeat.
        EXPECT_EQ(texture.At(7, 1), texture.At(4, 1));
        // Row 2 is the crop's last row, so rows 3..7 copy it.
        EXPECT_EQ(texture.At(3, 7), texture.At(3, 2));
        EXPECT_EQ(texture.At(7, 7), texture.At(4, 2));
    }
}

TEST_F(ScreenTest, PictureTextureOutsideThePictureStaysBlack)
{
    const Surface picture = SolidSurface(4, 4, kRed);
    // A crop from x = -2 puts texture columns 0 and 1 outside the picture; rows start at 2, so
    // texture row 2 reads picture row 4, which is also outside.
    const Surface texture = screen::BuildPictureTexture(picture, -2, 2, 4, 4, 4, 4, false);
    EXPECT_EQ(texture.At(0, 0), 0);
    EXPECT_EQ(texture.At(2, 0), kRed);
    EXPECT_EQ(texture.At(2, 2), 0);
    // A crop wider than the texture is cut at the texture's edge.
    const Surface narrow = screen::BuildPictureTexture(picture, 0, 0, 4, 4, 2, 2, true);
    EXPECT_EQ(narrow.At(1, 1), kRed);
}

TEST_F(ScreenTest, MakePictureTextureGivesTheRendererTheMirroredCrop)
{
    Surface picture(6, 2);
    for (int x = 0; x < 6; ++x)
        picture.Row(0)[x] = picture.Row(1)[x] = static_cast<uint16_t>(1 + x);
    // Both rows hold 1..6 left to right.
    Give(ResizeArtPicture, std::move(picture), 100, 100);
    Surface taken;
    m_display.takeTexture = ([&](const Surface& texture) { taken = texture; });
    // Crop columns 1..4, mirrored into 8 by 4: texture x = 0 reads picture x = 4, value 5; texture
    // x = 3 reads picture x = 1, value 2.
    m_screen.MakePictureTexture(ResizeArtPicture, {1, 0, 1 + 4, 0 + 2}, {8, 4}, true);
    ASSERT_EQ(taken.Width(), 8);
    EXPECT_EQ(taken.At(0, 0), 5);
    EXPECT_EQ(taken.At(3, 1), 2);
}

TEST_F(ScreenTest, ColorMatchGivesTheSurfacePixelAndLeavesThePictureAlone)
{
    Surface surface = SolidSurface(3, 3, kGreen);
    // Colours map to their pixel values on the surface; -1 yields the surface's own colour, and an
    // empty or null surface yields -1.
    EXPECT_EQ(screen::ColorMatch(&surface, screen::Rgb(0, 0, 0)), 0);
    EXPECT_EQ(screen::ColorMatch(&surface, screen::Rgb(255, 0, 0)), kRed);
    EXPECT_EQ(screen::ColorMatch(&surface, screen::Rgb(25, 25, 25)), Rgb565(25, 25, 25));
    EXPECT_EQ(surface.At(0, 0), kGreen);
    EXPECT_EQ(screen::ColorMatch(&surface, -1), kGreen);
    Surface empty;
    EXPECT_EQ(screen::ColorMatch(&empty, 0), -1);
    EXPECT_EQ(screen::ColorMatch(nullptr, 0), -1);
    screen::SetColorKeyBlack(&surface);
    EXPECT_TRUE(surface.HasColorKey());
    EXPECT_EQ(surface.ColorKey(), 0);
}

TEST_F(ScreenTest, LayoutWithoutArtworkPlacesElementsThatDrawNothing)
{
    // The test program carries no resources: every bitmap is missing.
    m_screen.SetElementVisible(StartUp, true);
    // Layout still runs with no artwork, and StartUp stays visible though its size is 0 by 0.
    m_screen.LayOutScreen();
    EXPECT_TRUE(m_screen.IsElementVisible(AboutUp));
    EXPECT_TRUE(m_screen.IsElementVisible(StartUp));
    EXPECT_EQ(m_screen.ElementSize(StartUp), (screen::Size{0, 0}));
    EXPECT_EQ(m_screen.ElementPos(StartUp), (screen::Point{442, 512}));
    m_screen.DrawScreen();
    // Every pixel stays black, since nothing has a surface to draw.
    EXPECT_EQ(CountPixels(0), 700 * 560);
    m_screen.ReleaseScreen();
}

namespace {

// Every pixel different, so a misplaced or missed pixel shows.
Surface Ramp(int w, int h)
{
    Surface surface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            surface.Row(y)[x] = static_cast<uint16_t>(1 + x + 7 * y);
    return surface;
}

// Black (the colour key) inside a coloured border.
Surface Hollow(int w, int h, uint16_t colour)
{
    Surface surface = SolidSurface(w, h, colour);
    // Leaves a coloured border two pixels thick.
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x)
            surface.Row(y)[x] = 0;
    return surface;
}

}  // namespace

// A frame composed at a whole factor is the screen-sized frame with every pixel grown to a
// factor-by-factor block, clipped elements and colour keys included (no text: it is drawn
// at the larger size, not grown).
TEST_F(ScreenTest, AFrameAtAWholeFactorIsTheScreenGrownPixelForPixel)
{
    m_screen.Background().surface = std::make_unique<Surface>(Ramp(700, 560));
    m_screen.Background().width = 700;
    m_screen.Background().height = 560;
    m_screen.Background().clip = {0, 0, 700, 560};
    Give(Exit, SolidSurface(40, 30, kRed), -15, 100);  // cut at the left edge
    Give(StartUp, Hollow(30, 20, kGreen), 690, 550);   // cut at the right and bottom
    Give(NextUp, SolidSurface(10, 10, kBlue), 300, 200);
    // Empty status text keeps text out of the frame, since text is not grown pixel for pixel.
    m_screen.SetStatusText("");
    // This draw at factor 1 fills m_back, the reference each large frame is compared against.
    m_screen.DrawScreen();
    for (int factor : {2, 3}) {
        SCOPED_TRACE(factor);
        Surface large(700 * factor, 560 * factor);
        // With a large surface and a factor set, drawing composes into that surface; pixel (5, 7)
        // at factor 3 is compared with (1, 2).
        m_display.large = &large;
        m_display.factor = factor;
        m_screen.DrawScreen();
        int differ = 0;
        for (int y = 0; y < large.Height(); ++y)
            for (int x = 0; x < large.Width(); ++x)
                differ += large.At(x, y) != m_back.At(x / factor, y / factor);
        EXPECT_EQ(differ, 0);
    }
    // Cleared so the display holds no pointer to the local surface after it is destroyed.
    m_display.large = nullptr;
}

// An idle screen composes nothing; each kind of change composes exactly one frame.
TEST_F(ScreenTest, OnlyAChangedFrameIsDrawn)
{
    int drawn = 0;
    // Counts composed frames.
    m_display.draw = [&] { ++drawn; };
    Give(Exit, SolidSurface(50, 50, kRed), 621, 489);
    Give(ExitLit, SolidSurface(50, 50, kGreen), 621, 489, false);
    Give(NextUp, SolidSurface(20, 20, kBlue), 300, 300, false);
    MoveCursor(5, 5);
    // The first call draws, since no frame exists yet.
    EXPECT_TRUE(m_screen.DrawChangedScreen());
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"shown", [&] { m_screen.Show(NextUp); }},
        {"moved", [&] { m_screen.SetElementPos(NextUp, {310, 300}); }},
        {"text on a picture", [&] { m_screen.DrawElementText(NextUp, "A", {0, 0, 20, 20}); }},
        {"status text", [&] { m_screen.SetStatusText("Step 1 of 6"); }},
        {"caption", [&] { m_screen.SetCaptions({{"Landscape\n1 of 4", {200, 150, 500, 196}}}); }},
        {"renderer's view", [&] { ++m_display.view; }},
        {"pointer onto Exit", [&] { MoveCursor(640, 500); }},
        {"hidden", [&] { m_screen.Hide(NextUp); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        drawn = 0;
        // Each change must give exactly one frame: drawing again with nothing new returns false.
        EXPECT_FALSE(m_screen.DrawChangedScreen()) << "nothing changed yet";
        change.make();
        EXPECT_TRUE(m_screen.DrawChangedScreen());
        EXPECT_FALSE(m_screen.DrawChangedScreen());
        EXPECT_EQ(drawn, 1);
    }
    // A hidden element may move without a frame.
    m_screen.SetElementPos(NextUp, {0, 0});
    EXPECT_FALSE(m_screen.DrawChangedScreen());
    // Invalidate forces a frame with no other change.
    m_screen.Invalidate();
    EXPECT_TRUE(m_screen.DrawChangedScreen());
}

struct FitCase {
    const char* name;
    int windowWidth, windowHeight;
    double scale;
    int factor, left, top, width, height;
};

TEST(ScreenFit, TheScreenFillsTheWindowWithItsProportionsKept)
{
    // Wide: scale = min(1400 / 700, 700 / 560) = 1.25, width 875, left (1400 - 875) / 2 = 262;
    // tall: top (1000 - 560) / 2 = 220. In each case factor is scale rounded up, at least 1.
    const FitCase cases[] = {
        {"own size", 700, 560, 1, 1, 0, 0, 700, 560},
        {"twice", 1400, 1120, 2, 2, 0, 0, 1400, 1120},
        {"one and a half", 1050, 840, 1.5, 2, 0, 0, 1050, 840},
        {"wide: letterbox left and right", 1400, 700, 1.25, 2, 262, 0, 875, 700},
        {"tall: letterbox above and below", 700, 1000, 1, 1, 0, 220, 700, 560},
        {"a little over twice stays crisp", 1420, 1130, 2, 2, 10, 5, 1400, 1120},
        {"smaller than the screen", 350, 280, 0.5, 1, 0, 0, 350, 280},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::ScreenFit fit = platform::FitScreen(700, 560, c.windowWidth, c.windowHeight);
        EXPECT_DOUBLE_EQ(fit.scale, c.scale);
        EXPECT_EQ(fit.factor, c.factor);
        EXPECT_EQ(fit.left, c.left);
        EXPECT_EQ(fit.top, c.top);
        EXPECT_EQ(fit.width, c.width);
        EXPECT_EQ(fit.height, c.height);
    }
}

TEST(ScreenFit, WindowPositionsMapBackToScreenPixels)
{
    const platform::ScreenFit fit = platform::FitScreen(700, 560, 1400, 700);  // scale 1.25 from x 262
    const platform::ScreenPoint corner = platform::ToScreen(fit, 262, 0);
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
    // 874.9 / 1.25 and 699.9 / 1.25 are just under 700 and 560, giving 699 and 559.
    const platform::ScreenPoint last = platform::ToScreen(fit, 262 + 874.9, 699.9);
    EXPECT_EQ(last.x, 699);
    EXPECT_EQ(last.y, 559);
    // (100 - 262) / 1.25 is about -130, left of the screen.
    EXPECT_LT(platform::ToScreen(fit, 100, 300).x, 0) << "in the letterbox: off the screen";
}
