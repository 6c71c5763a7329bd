/*
 * Lays out the full screen and checks the resulting geometry and label placement. The fixture
 * builds a Screen over a 700 by 560 back buffer through a SurfaceDisplay. SetUp sets the interface
 * font and lays out the screen, so every test starts from placed elements. WhiteRows finds a label
 * by comparing an element against the bare button bitmap it was drawn on.
 */
#include "platform/display/Surface.h"
#include "platform/input/InputState.h"
#include "screen/Screen.h"
#include "screen/ScreenDisplay.h"
#include "screen/ScreenElements.h"
#include "screen/SurfaceLoading.h"

#include <QFont>
#include <gtest/gtest.h>

#include <optional>

// The screen laid out from the program's own artwork.

namespace {

using enum screen::ElementId;
using screen::ElementId;

constexpr uint16_t kWhite = platform::Rgb565(255, 255, 255);

class LayoutTest : public ::testing::Test {
protected:
    // Runs before each test, so each test sees freshly laid-out elements with the interface font
    // already set.
    void SetUp() override
    {
        m_screen.SetInterfaceFont(screen::CreateInterfaceFont());
        m_screen.LayOutScreen();
    }

    // Top and bottom rows of the white label pixels: white where the bare bitmap is not.
    std::optional<std::pair<int, int>> WhiteRows(const platform::Surface& s, const char* bitmap)
    {
        int w = 0, h = 0;
        // The size out-parameters are not used here.
        const std::unique_ptr<platform::Surface> bare = m_screen.Bitmaps().CreateSurfaceFromBitmap(bitmap, w, h);
        // A missing bitmap gives nullopt, so the caller's ASSERT fails cleanly instead of
        // dereferencing null.
        if (!bare)
            return std::nullopt;
        // top starts past the last row and bottom at -1, so bottom still below 0 means no label
        // pixel was found.
        int top = s.Height(), bottom = -1;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (s.At(x, y) == kWhite && bare->At(x, y) != kWhite) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (bottom < 0)
            return std::nullopt;
        return std::make_pair(top, bottom);
    }

    // Members are built in declaration order: the back buffer before the display that points at
    // it, and the display and input before the Screen that takes them.
    platform::Surface m_back{700, 560};
    screen::SurfaceDisplay m_display{&m_back};
    platform::InputState m_input;
    screen::Screen m_screen{m_display, m_input};
};

}  // namespace

TEST_F(LayoutTest, EveryBitmapHasTheSizeOfTheLayout)
{
    const screen::ScreenElement& background = m_screen.Background();
    ASSERT_NE(background.surface, nullptr);
    // The background matches the back buffer's 700 by 560.
    EXPECT_EQ(background.width, 700);
    EXPECT_EQ(background.height, 560);
    EXPECT_FALSE(background.transparent);
    for (const screen::LayoutRow& row : screen::LayoutTable()) {
        SCOPED_TRACE(row.bitmap);
        const screen::ScreenElement& e = m_screen.Element(row.id);
        ASSERT_NE(e.surface, nullptr);
        EXPECT_EQ(e.width, row.width);
        EXPECT_EQ(e.height, row.height);
        EXPECT_EQ(e.x, row.x);
        EXPECT_EQ(e.y, row.y);
        EXPECT_TRUE(e.transparent);
        // Each element is clipped to the whole back buffer.
        EXPECT_EQ(e.clip.right, 700);
        EXPECT_EQ(e.clip.bottom, 560);
    }
    EXPECT_TRUE(m_screen.IsElementVisible(AboutUp));
}

TEST_F(LayoutTest, PressedButtonsCarryTheirLabelTwoPixelsLower)
{
    for (const screen::LayoutRow& row : screen::LayoutTable()) {
        if (!row.label || screen::IsPressedImage(row.id))
            continue;
        const ElementId down = screen::IdAt(screen::Index(row.id) + 1);  // each pressed image follows its up image
        SCOPED_TRACE(row.label);
        const auto up = WhiteRows(*m_screen.Element(row.id).surface, "BUTTONUP");
        const auto pressed = WhiteRows(*m_screen.Element(down).surface, "BUTTONDOWN");
        ASSERT_TRUE(up && pressed);
        // The pressed label's first white row is exactly two rows below the raised one.
        EXPECT_EQ(pressed->first, up->first + 2);
        // One line each, inside the label rectangle.
        EXPECT_GE(up->first, 7);
        // 7 and 41 - 7 are the label rectangle's top and bottom for a 41-pixel-high button,
        // matching what LabelRect gives in the screen tests.
        EXPECT_LE(up->second, 41 - 7);
    }
}

TEST_F(LayoutTest, ExitHighlightShowsWhereTheCursorIs)
{
    // The compared 50 by 50 square from (621, 489) contains this cursor point.
    m_input.cursorX = 640;
    m_input.cursorY = 510;
    m_screen.DrawScreen();
    // A copy is taken because the second draw reuses the same back buffer.
    const platform::Surface highlighted = m_back;
    m_input.cursorX = 10;
    m_input.cursorY = 10;
    m_screen.DrawScreen();
    int differing = 0;
    for (int y = 489; y < 539; ++y)
        for (int x = 621; x < 671; ++x)
            differing += highlighted.At(x, y) != m_back.At(x, y);
    // Requiring more than 50 differing pixels means a stray pixel or two does not count as a
    // highlight.
    EXPECT_GT(differing, 50);
}
