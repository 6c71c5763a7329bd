#include "export/core/Sprite2Sheet.h"

#include <gtest/gtest.h>

using namespace exporter;

namespace {

// Two frames of 2 by 1: frame 0 has colour 1 at depth 10 then nothing; frame 1 is empty.
DecodedSprite2 TwoFrames()
{
    DecodedSprite2 sprite;
    DecodedSprite2Frame frame;
    frame.width = 2, frame.height = 1;
    frame.colour = {1, 0};
    frame.depth = {10, kTransparentDepth};
    sprite.distinct.push_back(frame);
    sprite.distinct.push_back(DecodedSprite2Frame{});
    sprite.frameIndex = {0, 1, -1};
    return sprite;
}

}  // namespace

TEST(Sprite2Sheet, DrawsEachFrameThroughThePaletteAndItsDepthBeside)
{
    std::array<uint32_t, 256> palette{};
    palette[1] = 0xff112233;
    auto sheet = ComposeSprite2Sheet(TwoFrames(), palette);
    ASSERT_TRUE(sheet) << sheet.Reason();
    // Cells keep their smallest size, 64 by 32; one row of frames under the title.
    EXPECT_EQ(sheet->width, 12 + 4 * (2 * 64 + 6 + 12));
    EXPECT_EQ(sheet->height, 12 + 18 + 18 + 32 + 12);
    ASSERT_EQ(sheet->labels.size(), 3u);
    EXPECT_EQ(sheet->labels[0].text, "#0 2x1");
    EXPECT_EQ(sheet->labels[1].text, "#1 empty");
    EXPECT_EQ(sheet->labels[2].text, "#2 malformed");
    const auto at = [&](int x, int y) { return sheet->pixels[size_t(y) * sheet->width + x]; };
    const int top = 12 + 18 + 18;
    EXPECT_EQ(at(12, top), 0xff112233u);
    EXPECT_EQ(at(13, top + 1), 0xff112233u);  // 2 by 2 per pixel
    EXPECT_EQ(at(14, top), 0xffc4bcacu);      // undrawn: the wall
    EXPECT_EQ(at(12 + 64 + 6, top), 0xff0a0a0au);
    EXPECT_EQ(at(0, 0), 0xff404044u);
}

TEST(Sprite2Sheet, RefusesASheetBeyondItsLimitBeforeDrawing)
{
    DecodedSprite2 sprite = TwoFrames();
    sprite.frameIndex.assign(kMaxSprite2Frames, 0);
    auto sheet = ComposeSprite2Sheet(sprite, {});
    ASSERT_FALSE(sheet);
    EXPECT_NE(sheet.Reason().find("4096 frames would be"), std::string::npos) << sheet.Reason();
}
