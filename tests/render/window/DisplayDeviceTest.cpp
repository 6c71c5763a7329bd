/*
 * Checks the display device built into a context that the caller owns. For a 700 by 560 window it
 * creates a scene with matching buffers and a presenter over the window. Releasing it clears the
 * scene, the presenter and the ready flag. A zero width fails before anything is created.
 */
#include "platform/ui/Presenter.h"
#include "render/window/DisplayDevice.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

TEST(DisplayDevice, SetsUpSceneAndPresenterForTheWindow)
{
    QWidget window;
    window.resize(700, 560);
    render::DisplayContext display;
    ASSERT_TRUE(render::CreateDisplayDevice(display, &window, 700, 560));
    ASSERT_TRUE(display.displayReady);
    ASSERT_TRUE(display.scene);
    EXPECT_EQ(display.scene->BackBuffer().Width(), 700);
    EXPECT_EQ(display.scene->DepthBuffer().Height(), 560);
    EXPECT_EQ(display.scene->BackBuffer().ColorKey(), 0);
    ASSERT_TRUE(display.presenter);
    EXPECT_EQ(display.presenter->parentWidget(), &window);
    EXPECT_TRUE(display.presenter->testAttribute(Qt::WA_TransparentForMouseEvents));
    // One monitor: the whole screen, named "DISPLAY", origin (0, 0).
    EXPECT_EQ(display.monitorName, "DISPLAY");
    EXPECT_EQ(display.originX, 0);
    EXPECT_EQ(display.originY, 0);
    std::string name;
    render::MonitorRect rect;
    EXPECT_EQ(render::FindWindowMonitor(&window, &name, &rect), -1);
    EXPECT_GT(rect.right, 0);
    display.presenter->Present(display.scene->BackBuffer());
    // Release must empty the context, so a later create starts from nothing.
    render::ReleaseDisplayDevice(display);
    EXPECT_FALSE(display.scene);
    EXPECT_FALSE(display.presenter);
    EXPECT_FALSE(display.displayReady);
}

TEST(DisplayDevice, AnEmptyClientAreaFailsAndStaysNotReady)
{
    QWidget window;
    render::DisplayContext display;
    // Zero width is refused with a false return, and no scene is left behind.
    EXPECT_FALSE(render::CreateDisplayDevice(display, &window, 0, 560));
    EXPECT_FALSE(display.displayReady);
    EXPECT_FALSE(display.scene);
}

}  // namespace
