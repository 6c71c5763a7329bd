#include "SceneFixtures.h"

#include "platform/scene/MeshBuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A camera at (0, 0, -distance) looking along +z, fully lit ambient, and one mesh.
struct QuadScene {
    std::shared_ptr<scene::Frame> root = scene::Frame::Create();
    std::shared_ptr<scene::Frame> camera = scene::Frame::Create();
    std::shared_ptr<scene::Frame> model = scene::Frame::Create();
    std::shared_ptr<scene::MeshBuilder> mesh = std::make_shared<scene::MeshBuilder>();

    QuadScene(const std::string& file, float distance)
    {
        root->AddChild(camera);
        root->AddChild(model);
        camera->SetPosition(root.get(), {0, 0, -distance});
        scene::Light ambient;
        ambient.colour = {1, 1, 1};
        root->AddLight(ambient);
        EXPECT_TRUE(scene::ReadXFile(Bytes(file), *mesh));
        model->AddVisual(mesh);
    }
    void Render(TestTarget& target)
    {
        scene::Viewport viewport(camera.get(), 0, 0, target.width, target.height);
        viewport.Render(*root, target.Target());
    }
};

TEST(Rasterizer, QuadAtTheOriginLandsOnTheContractPixels)
{
    // Half-size 0.05: camera x from -0.05 to 0.05 maps to 350 -/+ 35, y to 280 -/+ 35.
    QuadScene scene(QuadFile(0.05f), 25.0f);
    TestTarget target;
    scene.Render(target);
    TestTarget::Box box = target.DrawnBox();
    EXPECT_EQ(box.left, 315);
    EXPECT_EQ(box.right, 385);
    EXPECT_EQ(box.top, 245);
    EXPECT_EQ(box.bottom, 315);
    // Fully lit white: every channel at its top.
    EXPECT_EQ(target.Colour(350, 280), 0xFFFF);
    EXPECT_EQ(target.Colour(314, 280), 0);
}

TEST(Rasterizer, DepthIsLinearBetweenThePlanes)
{
    QuadScene scene(QuadFile(0.05f), 25.0f);
    TestTarget target;
    scene.Render(target);
    EXPECT_NEAR(target.Depth(350, 280), 15887, 1);
    EXPECT_NEAR(target.Depth(316, 246), 15887, 1);
    EXPECT_EQ(target.Depth(10, 10), scene::kDepthCleared);

    const struct {
        double z;
        uint16_t expected;
    } cases[] = {{1.0, 0}, {25.0, 15887}, {50.5, 32767}, {100.0, 65535}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(scene::DepthValue(c.z), c.expected);
    }
}

TEST(Rasterizer, NearerSurfaceWinsAndBackFacesAreCulled)
{
    TestTarget target;
    scene::RasterVertex a{300, 200, 30, {1, 0, 0}}, b{400, 200, 30, {1, 0, 0}}, c{300, 300, 30, {1, 0, 0}};
    scene::DrawTriangle(target.Target(), a, b, c, nullptr, true);
    EXPECT_EQ(target.Colour(310, 210), 0xF800);
    // The same triangle nearer in green wins; farther in blue loses.
    for (auto* v : {&a, &b, &c})
        v->z = 20, v->lit = {0, 1, 0};
    scene::DrawTriangle(target.Target(), a, b, c, nullptr, true);
    EXPECT_EQ(target.Colour(310, 210), 0x07E0);
    for (auto* v : {&a, &b, &c})
        v->z = 40, v->lit = {0, 0, 1};
    scene::DrawTriangle(target.Target(), a, b, c, nullptr, true);
    EXPECT_EQ(target.Colour(310, 210), 0x07E0);
    // Counter-clockwise on screen: a back face, nothing drawn.
    for (auto* v : {&a, &b, &c})
        v->z = 5, v->lit = {1, 1, 1};
    scene::DrawTriangle(target.Target(), a, c, b, nullptr, true);
    EXPECT_EQ(target.Colour(310, 210), 0x07E0);
}

TEST(Rasterizer, SharedEdgeFillsEveryPixelOnce)
{
    // Two triangles of a square split along the diagonal: with the top-left rule each
    // pixel centre belongs to exactly one of them, so the square has no gap and no overlap.
    TestTarget target;
    scene::RasterVertex tl{10, 10, 10, {1, 1, 1}}, tr{20, 10, 10, {1, 1, 1}}, br{20, 20, 10, {1, 1, 1}},
        bl{10, 20, 10, {1, 1, 1}};
    std::vector<int> hits(target.width * target.height, 0);
    for (int pass = 0; pass < 2; ++pass) {
        std::fill(target.depth.begin(), target.depth.end(), scene::kDepthCleared);
        if (pass == 0)
            scene::DrawTriangle(target.Target(), tl, tr, br, nullptr, true);
        else
            scene::DrawTriangle(target.Target(), tl, br, bl, nullptr, true);
        for (size_t i = 0; i < hits.size(); ++i)
            hits[i] += target.depth[i] != scene::kDepthCleared;
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
            EXPECT_EQ(hits[y * target.width + x], inside ? 1 : 0);
        }
}

TEST(Rasterizer, DitherKeepsExtremesAndAveragesMidTones)
{
    TestTarget target;
    scene::RasterVertex a{0, 0, 10, {0.5f, 0.5f, 0.5f}}, b{64, 0, 10, {0.5f, 0.5f, 0.5f}},
        c{0, 64, 10, {0.5f, 0.5f, 0.5f}};
    scene::DrawTriangle(target.Target(), a, b, c, nullptr, false);
    // Over a 4 by 4 tile the red channel averages 0.5 * 31 = 15.5.
    int sum = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            sum += target.Colour(x, y) >> 11;
    EXPECT_EQ(sum, 15 * 8 + 16 * 8);
}

TEST(Texture, BilinearSamplingHitsTexelCentresAndRepeats)
{
    scene::Texture texture(2, 2);
    texture.SetTexel(0, 0, 255, 0, 0);
    texture.SetTexel(1, 0, 0, 255, 0);
    texture.SetTexel(0, 1, 0, 0, 255);
    texture.SetTexel(1, 1, 255, 255, 255);
    scene::Colour c = texture.Sample(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    c = texture.Sample(1.75f, 0.25f);  // one repeat to the right
    EXPECT_FLOAT_EQ(c.g, 1.0f);
    c = texture.Sample(0.5f, 0.25f);  // half way between red and green
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
}

}  // namespace
