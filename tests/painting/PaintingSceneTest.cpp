#include "BuildPaths.h"
#include "painting/PaintingScene.h"
#include "render/Scene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A picture whose every pixel tells where it is, so a crop shows where it was taken.
platform::Surface CountingPicture(int width, int height)
{
    platform::Surface picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Row(y)[x] = static_cast<uint16_t>(1 + x + y * width);
    return picture;
}

int DrawnPixels(const render::Scene& scene)
{
    int count = 0;
    const platform::DepthBuffer& depth = scene.DepthBuffer();
    for (int y = 0; y < depth.Height(); ++y)
        for (int x = 0; x < depth.Width(); ++x)
            count += depth.At(x, y) != 0xFFFF;
    return count;
}

}  // namespace

TEST(PaintingScene, BuildsTheStyleWithTheCropTextureAndFrame)
{
    const std::string program = PICTORIA_PROGRAM_DIR;
    const platform::Surface picture = CountingPicture(200, 150);
    painting::PaintingSpec design = painting::kDefaultPainting;
    painting::ApplyStyle(design.style, program, "Square");
    ASSERT_EQ(design.style.cropWidth, 110);
    design.crop = {30, 20};
    const struct {
        const char* name;
        int colourIndex, expected;
    } cases[] = {{"the style's own colour", -1, design.style.colourIndex}, {"a colour chosen", 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        design.colourIndex = c.colourIndex;
        render::Scene scene(700, 560);
        painting::BuiltScene built = painting::BuildPaintingScene(scene.Graphics(), design, &picture, program);
        EXPECT_TRUE(built.problems.empty());
        ASSERT_TRUE(built.pictureTexture);
        EXPECT_EQ(built.pictureTexture->Width(), design.style.textureWidth);
        EXPECT_EQ(built.pictureTexture->At(0, 0), picture.At(30, 20));
        EXPECT_EQ(built.pictureTexture->At(109, 109), picture.At(139, 129));
        EXPECT_EQ(built.pictureTexture->At(127, 127), picture.At(139, 129));  // the border repeats

        const scene::MeshBuilder* frame = scene.Graphics().Mesh(render::kFrameSlot);
        ASSERT_TRUE(frame && !frame->IsEmpty());
        const painting::FrameColour& colour = painting::kFrameColours[static_cast<size_t>(c.expected)];
        EXPECT_EQ(frame->Faces()[0].colour.r, colour.red);
        EXPECT_EQ(frame->Faces()[0].colour.g, colour.green);
        EXPECT_NE(frame->GetTexture(), nullptr);
        EXPECT_NE(scene.Graphics().Mesh(render::kPictureSlot)->GetTexture(), nullptr);
        scene.DrawView();
        EXPECT_GT(DrawnPixels(scene), 100);
    }
}

TEST(PaintingScene, WithoutAPictureThePictureTextureStays)
{
    const std::string program = PICTORIA_PROGRAM_DIR;
    painting::PaintingSpec design = painting::kDefaultPainting;
    painting::ApplyStyle(design.style, program, "Square");
    render::Scene scene(700, 560);
    const painting::BuiltScene built = painting::BuildPaintingScene(scene.Graphics(), design, nullptr, program);
    EXPECT_TRUE(built.problems.empty());
    EXPECT_FALSE(built.pictureTexture);
    EXPECT_TRUE(scene.Graphics().SlotExists(render::kPictureSlot));
}
