/*
 * Tests how a painting's 3D scene is put together from a design. It uses the Square style
 * installed in PICTORIA_PROGRAM_DIR. BuildPaintingScene fills a render scene's graphics: the
 * cropped picture texture, the frame mesh with its colour and the picture slot. OrientedPicture
 * turns and mirrors a surface, and AutoresizedPicture fits a QImage to the style's crop, writing
 * the size and crop back into the design. The helper pictures give each pixel a value tied to its
 * place or letter, so crops and turns can be read back and compared.
 */
#include "BuildPaths.h"
#include "painting/PaintingScene.h"
#include "render/Scene.h"

#include <gtest/gtest.h>

#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace {

// A picture whose every pixel tells where it is, so a crop shows where it was taken.
platform::Surface CountingPicture(int width, int height)
{
    // Each pixel holds 1 + x + y * width, which is unique while it fits in 16 bits: 200 x 150
    // peaks at 30000. For example, pixel (30, 20) of a 200-wide picture holds 1 + 30 + 4000 =
    // 4031.
    platform::Surface picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Row(y)[x] = static_cast<uint16_t>(1 + x + y * width);
    return picture;
}

int DrawnPixels(const render::Scene& scene)
{
    // Counts depth entries other than 0xFFFF, which the test takes as the pixels the draw reached.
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
    // The expected texel positions below assume Square's crop is 110 wide, so that is checked
    // first.
    painting::ApplyStyle(design.style, program, "Square");
    ASSERT_EQ(design.style.cropWidth, 110);
    // With the corner at (30, 20), texel (0, 0) is picture (30, 20), and texel (109, 109) is (30 +
    // 109, 20 + 109) = (139, 129). The texture is wider than the 110-pixel crop, so texel (127,
    // 127) repeats that last cropped pixel.
    design.crop = {30, 20};
    const struct {
        const char* name;
        int colourIndex, expected;
    } cases[] = {{"the style's own colour", -1, design.style.colourIndex}, {"a colour chosen", 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        design.colourIndex = c.colourIndex;
        // A new scene for each case, so meshes and textures from the first case cannot satisfy the
        // second.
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
        // Only red and green of the first face are compared against the table entry for the
        // expected index.
        const painting::FrameColour& colour = painting::kFrameColours[static_cast<size_t>(c.expected)];
        EXPECT_EQ(frame->Faces()[0].colour.r, colour.red);
        EXPECT_EQ(frame->Faces()[0].colour.g, colour.green);
        EXPECT_NE(frame->GetTexture(), nullptr);
        EXPECT_NE(scene.Graphics().Mesh(render::kPictureSlot)->GetTexture(), nullptr);
        // More than 100 drawn pixels shows the painting is actually in view, not just built.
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
    // With no picture, nothing is reported and no picture texture is made, yet the picture slot is
    // still created.
    const painting::BuiltScene built = painting::BuildPaintingScene(scene.Graphics(), design, nullptr, program);
    EXPECT_TRUE(built.problems.empty());
    EXPECT_FALSE(built.pictureTexture);
    EXPECT_TRUE(scene.Graphics().SlotExists(render::kPictureSlot));
}

namespace {

// A picture as rows of letters, one letter a pixel.
platform::Surface Letters(const std::vector<std::string>& rows)
{
    // The width comes from the first row, so every row must be the same length. Each letter's
    // character code becomes the pixel value.
    platform::Surface picture(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.Row(y)[x] = static_cast<uint16_t>(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
    return picture;
}

std::vector<std::string> RowsOf(const platform::Surface& picture)
{
    std::vector<std::string> rows;
    for (int y = 0; y < picture.Height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.Width(); ++x)
            row += static_cast<char>(picture.At(x, y));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// Every turn, with and without the mirror, of a picture whose pixels all differ.
TEST(PaintingScene, LaysThePictureInEachOfItsEightOrientations)
{
    const platform::Surface picture = Letters({"abc", "def"});
    const struct {
        painting::Orientation orientation;
        std::vector<std::string> expected;
    } cases[] = {
        {{0, false}, {"abc", "def"}},       {{90, false}, {"da", "eb", "fc"}}, {{180, false}, {"fed", "cba"}},
        {{270, false}, {"cf", "be", "ad"}}, {{0, true}, {"cba", "fed"}},       {{90, true}, {"ad", "be", "cf"}},
        {{180, true}, {"def", "abc"}},      {{270, true}, {"fc", "eb", "da"}},
    };
    // The table shows the order: turn clockwise first, then mirror left to right. For {90, true},
    // "abc"/"def" turns to "da"/"eb"/"fc", and mirroring that gives "ad"/"be"/"cf".
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.orientation.turn) + (c.orientation.mirror ? " mirrored" : ""));
        EXPECT_EQ(RowsOf(painting::OrientedPicture(picture, c.orientation)), c.expected);
        // A quarter turn clockwise of what the user sees, as the wizard's turn makes it.
        const painting::Orientation turned{painting::TurnedClockwise(c.orientation.turn, c.orientation.mirror),
                                           c.orientation.mirror};
        EXPECT_EQ(RowsOf(painting::OrientedPicture(picture, turned)),
                  RowsOf(painting::OrientedPicture(painting::OrientedPicture(picture, c.orientation), {90, false})));
    }
}

// Without the wizard: the turned picture is fitted, zoomed and cropped in its own pixels.
TEST(PaintingScene, AutoresizesTheTurnedPictureAndTakesTheZoomAndCropAsked)
{
    const std::string program = PICTORIA_PROGRAM_DIR;
    // A 300 x 100 image turned by 90 degrees is 100 x 300. Covering the 110 x 110 crop scales it
    // by 1.1 to 110 x 330, and centring the crop gives (0, (330 - 110) / 2) = (0, 110).
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    painting::PaintingSpec design = painting::kDefaultPainting;
    painting::ApplyStyle(design.style, program, "Square");
    const screen::Size crop{design.style.cropWidth, design.style.cropHeight};
    design.orientation = {90, true};
    const struct {
        const char* what;
        painting::Framing framing;
        screen::Size size;
        screen::Point corner;
    } cases[] = {
        {"as Autoresize leaves it", {}, {110, 330}, {0, 110}},
        {"zoomed", {1.1f, std::nullopt}, {121, 363}, {5, 126}},
        {"zoomed, the crop asked", {1.1f, screen::Point{3, 40}}, {121, 363}, {3, 40}},
        {"the crop kept on the picture", {1.0f, screen::Point{50, 900}}, {110, 330}, {0, 220}},
    };
    ASSERT_EQ(crop, (screen::Size{110, 110}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The call is passed the design, and the test reads pictureSize and crop back from it
        // afterwards.
        const std::optional<platform::Surface> surface = painting::AutoresizedPicture(image, design, c.framing);
        ASSERT_TRUE(surface);
        EXPECT_EQ((screen::Size{surface->Width(), surface->Height()}), c.size);
        EXPECT_EQ(design.pictureSize, c.size);
        EXPECT_EQ(design.crop, c.corner);
    }
}
