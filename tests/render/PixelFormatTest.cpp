/*
 * Checks that an 8 by 8 surface reports a 16-bit RGB565 format, with its masks, shifts and bits
 * lost per channel, and that a null surface is refused.
 */
#include "platform/display/Surface.h"
#include "render/PixelFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(PixelFormat, BackBufferIsRgb565)
{
    platform::Surface surface(8, 8);
    render::PixelFormat format;
    ASSERT_TRUE(render::ReadPixelFormat(&surface, format));
    EXPECT_EQ(format.bitsPerPixel, 16);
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

}  // namespace
