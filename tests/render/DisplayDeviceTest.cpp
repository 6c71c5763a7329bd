/*
 * Checks the RGB565 pixel format read from a surface and the global display device. Creating the
 * device for a window sets up back and depth buffers, a presenter child widget that lets mouse
 * events through, a renderer and a monitor description. A zero width fails with one message
 * instead. The fixture sends message boxes into a list and releases the device after each test, so
 * no state carries into the next test.
 */
#include "RenderFixture.h"

#include "platform/display/Presenter.h"

#include <QWidget>

namespace {

TEST(PixelFormat, BackBufferIsRgb565)
{
    platform::Surface surface(8, 8);
    render::PixelFormat format;
    ASSERT_TRUE(render::ReadPixelFormat(&surface, format));
    EXPECT_EQ(format.bitsPerPixel, 16);
    // Red takes the top five bits, so its shift is 11 and it loses 3 of 8 bits. Green takes six
    // bits and loses 2.
    EXPECT_EQ(format.redMask, 0xF800u);
    EXPECT_EQ(format.greenMask, 0x07E0u);
    EXPECT_EQ(format.blueMask, 0x001Fu);
    EXPECT_EQ(format.redShift, 11);
    EXPECT_EQ(format.greenShift, 5);
    EXPECT_EQ(format.blueShift, 0);
    EXPECT_EQ(format.redLoss, 3);
    EXPECT_EQ(format.greenLoss, 2);
    EXPECT_EQ(format.blueLoss, 3);
    EXPECT_FALSE(render::ReadPixelFormat(nullptr, format));
}

class DisplayDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMessageHandler([this](const platform::MessageRequest& request) {
            messages.push_back(request.caption + ": " + request.text);
            return platform::MessageResult::Ok;
        });
    }
    void TearDown() override
    {
        render::ReleaseDisplayDevice();
        platform::SetMessageHandler(nullptr);
    }
    std::vector<std::string> messages;
};

TEST_F(DisplayDeviceTest, SetsUpBuffersPresenterAndRendererForTheWindow)
{
    QWidget window;
    window.resize(700, 560);
    // Creation returns nothing; it reports through displayReady and through the message handler.
    render::CreateDisplayDevice(&window, 700, 560);
    const render::DisplayContext& display = render::Display();
    ASSERT_TRUE(display.displayReady);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(display.backBuffer->Width(), 700);
    EXPECT_EQ(display.depthBuffer->Height(), 560);
    EXPECT_EQ(display.backBuffer->ColorKey(), 0);
    ASSERT_TRUE(display.presenter);
    EXPECT_EQ(display.presenter->parentWidget(), &window);
    EXPECT_TRUE(display.presenter->testAttribute(Qt::WA_TransparentForMouseEvents));
    ASSERT_NE(render::Renderer(), nullptr);
    // One monitor: the whole screen, named "DISPLAY", origin (0, 0).
    EXPECT_EQ(display.monitorName, "DISPLAY");
    EXPECT_EQ(display.originX, 0);
    EXPECT_EQ(display.originY, 0);
    std::string name;
    render::MonitorRect rect;
    // With a single monitor the search returns -1 but still fills the rectangle.
    EXPECT_EQ(render::FindWindowMonitor(&window, &name, &rect), -1);
    EXPECT_GT(rect.right, 0);
    display.presenter->Present();
}

TEST_F(DisplayDeviceTest, FailureShowsTheMessageAndStaysNotReady)
{
    QWidget window;
    render::CreateDisplayDevice(&window, 0, 560);
    EXPECT_FALSE(render::Display().displayReady);
    // The handler joins caption and text, and exactly one message is shown.
    EXPECT_EQ(messages, std::vector<std::string>{"DirectX: Failed!"});
}

}  // namespace
