// Every shipped style, rendered as the export captures it and as step 4 shows it: the
// views must fit the capture's box limits and keep every depth code below 255.

#include "BuildPaths.h"
#include "RenderFixture.h"

#include "render/CaptureRotation.h"
#include "painting/PaintingScene.h"
#include "screen/SurfaceLoading.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

const char* const kStyles[] = {"Landscape", "Portrait", "Square", "Panorama"};

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int minCode = 255, maxCode = -1;
};

// The capture's search area: every row, columns from 100.
Box FindBox(const platform::DepthBuffer& depth)
{
    Box box;
    for (int y = 0; y < depth.Height(); ++y)
        for (int x = 100; x < depth.Width(); ++x) {
            uint16_t d = depth.At(x, y);
            if (d == 0xFFFF)
                continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x + 1);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y + 1);
            int code = (163 + (int(d) - 15840) * 83 / 98) & 0xFF;
            box.minCode = std::min(box.minCode, code);
            box.maxCode = std::max(box.maxCode, code);
        }
    return box;
}

class ShippedStyles : public RenderFixture, public testing::WithParamInterface<const char*> {
protected:
    void LoadStyle(const std::string& style)
    {
        const std::string program = PICTORIA_PROGRAM_DIR;
        painting::PaintingSpec design = painting::kDefaultPainting;
        painting::ApplyStyle(design.style, program, style);
        design.colourIndex = 2;  // white
        std::optional<platform::Surface> picture =
            painting::AutoresizedPicture(screen::ReadBitmapFile(program + "/" + style + "/Default.bmp"), design);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(painting::BuildPaintingScene(Graphics(), design, &*picture, program).problems.empty());
        ASSERT_FALSE(Graphics().Mesh(render::kPictureSlot)->IsEmpty());
        ASSERT_FALSE(Graphics().Mesh(render::kFrameSlot)->IsEmpty());
        ASSERT_NE(Graphics().Mesh(render::kFrameSlot)->GetTexture(), nullptr);
    }
};

TEST_P(ShippedStyles, ExportViewsFitTheBoxAndTheDepthBand)
{
    LoadStyle(GetParam());
    render::EnterCaptureScale(Graphics());
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        render::ShowCaptureRotation(Graphics(), r);
        DrawFrame();
        Box box = FindBox(scene->DepthBuffer());
        ASSERT_GE(box.right, 0) << "nothing drawn";
        EXPECT_GE(box.left, 284);
        EXPECT_LE(box.right, 412);
        EXPECT_LT(box.right - box.left, 128);
        EXPECT_GE(box.top, 0);
        EXPECT_GE(box.minCode, 0);
        EXPECT_LE(box.maxCode, 254);
    }
    // The back faces of rotations 0 and 3 and the fronts of 1 and 2 are all in the pictures.
}

TEST_P(ShippedStyles, InteractiveViewIsLargeLitAndTextured)
{
    LoadStyle(GetParam());
    DrawFrame();
    Box box = FindBox(scene->DepthBuffer());
    ASSERT_GE(box.right, 0);
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    EXPECT_NEAR(cx, 404, 12);
    EXPECT_NEAR(cy, 258, 12);
    EXPECT_GE(box.right - box.left, 80);
    EXPECT_GE(box.bottom - box.top, 100);
    // Inside the picture area, clear of the buttons (y 467 on).
    EXPECT_GT(box.top, 17);
    EXPECT_LT(box.bottom, 460);
    // Textured: the wooden frame alone brings many colours.
    const platform::Surface& back = scene->BackBuffer();
    std::vector<uint16_t> colours;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (scene->DepthBuffer().At(x, y) != 0xFFFF)
                colours.push_back(back.At(x, y));
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 50);

    // Lit: a white picture shows white in the middle (ambient plus the spot light reach full).
    platform::Surface white(128, 128);
    white.Fill(0xFFFF);
    render::SetPictureTexture(Graphics(), white);
    DrawFrame();
    uint16_t middle = back.At(cx, cy);
    EXPECT_GE(middle >> 11, 29);
    EXPECT_GE((middle >> 5) & 0x3F, 58);
    EXPECT_GE(middle & 0x1F, 29);
}

INSTANTIATE_TEST_SUITE_P(Render, ShippedStyles, testing::ValuesIn(kStyles));

}  // namespace
