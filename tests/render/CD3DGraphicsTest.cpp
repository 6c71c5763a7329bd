/*
 * Exercises the painting model on the slot-based graphics object through the offscreen fixture.
 * Loading builds numbered slots, and positions and scales are then set per slot. Calls that name
 * absent or out-of-range slots change nothing or return false. The capture rotations place the
 * camera for four export views. Most tests load one cube file as both picture and frame, then
 * check world positions, transforms or the count of depth-marked pixels.
 */
#include "RenderFixture.h"

#include "render/CaptureRotation.h"

#include <cmath>

namespace {

using render::kAimSlot;
using render::kCameraSlot;
using render::kFrameSlot;
using render::kHolderSlot;
using render::kLightSlot;
using render::kPictureSlot;
using render::kRootSlot;

class CD3DGraphicsTest : public RenderFixture {
protected:
    void LoadCubes()
    {
        Write("Cube.x", CubeFile(0.5f));
        // The loader gets the path without its extension, so the file is written with .x. An empty
        // returned list means no problems were reported.
        EXPECT_TRUE(render::LoadPaintingModel(Graphics(), Path("Cube"), Path("Cube"), -0.5235988f, 0.7853982f).empty());
    }
    // The holder's position is read from its outer frame, while scales go on the inner frame.
    scene::Vector3 HolderPosition() { return Graphics().OuterFrame(kHolderSlot)->WorldPosition(); }
};

TEST_F(CD3DGraphicsTest, PaintingModelBuildsItsSlotsWithoutMessages)
{
    LoadCubes();
    for (int slot : {kHolderSlot, kAimSlot, kLightSlot, kPictureSlot, kFrameSlot}) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(Graphics().SlotExists(slot));
    }
    // The picture slot draws the mesh stored under its own number, while the holder slot has no
    // mesh.
    EXPECT_EQ(Graphics().SlotMesh(kPictureSlot), kPictureSlot);
    EXPECT_EQ(Graphics().SlotMesh(kHolderSlot), -1);
    // The holder sits at (0.01, 0, 0.1) relative to the root, the camera at the interactive place.
    scene::Vector3 holder = HolderPosition();
    EXPECT_NEAR(holder.x, 0.01f, 1e-5f);
    EXPECT_NEAR(holder.z, 0.1f, 1e-5f);
    scene::Vector3 camera = Graphics().OuterFrame(kCameraSlot)->WorldPosition();
    EXPECT_NEAR(camera.x, 6.1237f, 1e-3f);
    EXPECT_NEAR(camera.y, 5.0f, 1e-3f);
    EXPECT_NEAR(camera.z, -6.1237f, 1e-3f);
    DrawFrame();
    EXPECT_GT(DrawnPixels(), 100);
}

TEST_F(CD3DGraphicsTest, MovingTheAimPointMovesTheHolder)
{
    LoadCubes();
    scene::Vector3 before = HolderPosition();
    // Placing the aim at (1, 2, 3) in root space must shift the holder's world position by exactly
    // that amount on each axis.
    Graphics().SetPosition(kAimSlot, kRootSlot, 1.0f, 2.0f, 3.0f);
    scene::Vector3 after = HolderPosition();
    EXPECT_NEAR(after.x - before.x, 1.0f, 1e-5f);
    EXPECT_NEAR(after.y - before.y, 2.0f, 1e-5f);
    EXPECT_NEAR(after.z - before.z, 3.0f, 1e-5f);
}

TEST_F(CD3DGraphicsTest, ScalesAccumulateOnTheInnerFrame)
{
    LoadCubes();
    // The 0.5 accumulates into the scale already on the inner frame, giving 0.0525 on the
    // diagonal. Slot 150 does not exist, so that call is refused.
    EXPECT_TRUE(Graphics().AddScale(kHolderSlot, 0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(Graphics().InnerFrame(kHolderSlot)->Transform().m[0][0], 0.0525f, 1e-7f);
    EXPECT_FALSE(Graphics().AddScale(150, 2, 2, 2));
}

TEST_F(CD3DGraphicsTest, PositionAndLookAtOnMissingSlotsDoNothing)
{
    LoadCubes();
    const scene::Matrix4 camera = Graphics().InnerFrame(kCameraSlot)->WorldTransform();
    const scene::Vector3 holder = HolderPosition();
    const struct {
        const char* name;
        int slot, other;
    } cases[] = {{"missing slot", 50, kRootSlot},
                 {"missing reference", kHolderSlot, 50},
                 {"negative", -1, kRootSlot},
                 {"past the capacity", 200, kRootSlot}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Graphics().SetPosition(c.slot, c.other, 5, 5, 5);
        Graphics().LookAt(c.slot, c.other, 0);
        // For the missing-reference case this aims the camera at slot 50 rather than at the
        // holder. In every case the camera's target is therefore absent, and its transform must
        // stay bit-identical.
        Graphics().LookAt(kCameraSlot, c.slot == kHolderSlot ? c.other : c.slot, 0);
    }
    scene::Vector3 after = HolderPosition();
    EXPECT_EQ(after.x, holder.x);
    EXPECT_EQ(after.y, holder.y);
    EXPECT_EQ(after.z, holder.z);
    scene::Matrix4 cameraAfter = Graphics().InnerFrame(kCameraSlot)->WorldTransform();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(cameraAfter.m[i][j], camera.m[i][j]);
}

TEST_F(CD3DGraphicsTest, MissingOrMalformedMeshesDrawNothingWithoutMessages)
{
    // The vertex list declares three vertices but stops after two and never closes.
    Write("Bad.x", "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;;");
    const struct {
        const char* name;
        std::string path;
    } cases[] = {{"missing", Path("Nowhere")}, {"malformed", Path("Bad")}, {"no name", "*"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every bad path still yields no messages. The picture slot survives with an empty mesh
        // that draws no pixel.
        EXPECT_TRUE(render::LoadPaintingModel(Graphics(), c.path, c.path, -0.5235988f, 0.7853982f).empty());
        ASSERT_NE(Graphics().Mesh(kPictureSlot), nullptr);
        EXPECT_TRUE(Graphics().Mesh(kPictureSlot)->IsEmpty());
        EXPECT_TRUE(Graphics().SlotExists(kPictureSlot));
        DrawFrame();
        EXPECT_EQ(DrawnPixels(), 0);
    }
    // Loading a mesh directly does report the failure, and slot 500 is past the capacity.
    EXPECT_FALSE(Graphics().LoadMesh(kPictureSlot, Path("Bad")));
    EXPECT_FALSE(Graphics().LoadMesh(500, Path("Bad")));
}

TEST_F(CD3DGraphicsTest, LoadingAgainReplacesTheModel)
{
    LoadCubes();
    DrawFrame();
    int once = DrawnPixels();
    LoadCubes();
    DrawFrame();
    // Loading again replaces the model instead of adding to it, so exactly the same pixels are
    // drawn.
    EXPECT_EQ(DrawnPixels(), once);
    render::ResetModel(Graphics());
    EXPECT_FALSE(Graphics().SlotExists(kHolderSlot));
    EXPECT_TRUE(Graphics().SlotExists(kCameraSlot));
    DrawFrame();
    EXPECT_EQ(DrawnPixels(), 0);
}

TEST_F(CD3DGraphicsTest, SlotAndNumberLimits)
{
    // Slot numbers go up to 199: 200 is refused and 199 is accepted.
    EXPECT_FALSE(Graphics().AddSlot(kRootSlot, 200, 0, 0, 0));
    EXPECT_FALSE(Graphics().AddSlot(77, 5, 0, 0, 0));  // parent missing
    EXPECT_TRUE(Graphics().AddSlot(kRootSlot, 199, 0, 0, 0));
    EXPECT_FALSE(Graphics().AddMeshSlot(kRootSlot, 20, 0, 0, 0, 42));  // mesh never loaded
    EXPECT_FALSE(Graphics().ApplyTexture(-1, 0));
    EXPECT_FALSE(Graphics().ApplyTexture(0, 500));
    EXPECT_FALSE(Graphics().LoadTexture(3, Path("Nowhere")));
    Write("Bad.bmp", "BM not really");
    EXPECT_FALSE(Graphics().LoadTexture(3, Path("Bad")));
}

TEST_F(CD3DGraphicsTest, CaptureRotationsPutTheHolderWhereExpected)
{
    // The holder's origin in the four export views: pixel and depth worked out from the
    // contract (camera, aim point, holder at half the export position).
    LoadCubes();
    render::EnterCaptureScale(Graphics());
    const struct {
        float x, y;
        int depth;
    } expected[] = {{323, 134, 15777}, {323, 106, 15822}, {377, 106, 15822}, {377, 134, 15777}};
    const scene::Viewport& viewport = Graphics().Viewport();
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        render::ShowCaptureRotation(Graphics(), r);
        // Inverting the camera's world transform gives the view transform. It takes the holder
        // into camera space, where the viewport maps x and y to pixels and DepthValue maps z to a
        // depth code.
        scene::Matrix4 view = scene::Inverse(Graphics().InnerFrame(kCameraSlot)->WorldTransform());
        scene::Vector3 c = scene::TransformPoint(HolderPosition(), view);
        EXPECT_NEAR(viewport.ScreenX(c.x), expected[r].x, 1.0f);
        EXPECT_NEAR(viewport.ScreenY(c.y), expected[r].y, 1.0f);
        EXPECT_NEAR(scene::DepthValue(c.z), expected[r].depth, 1);
        // The capture scale stays on the holder through every rotation, so one EnterCaptureScale
        // call serves all four.
        EXPECT_NEAR(Graphics().InnerFrame(kHolderSlot)->Transform().m[1][1], 0.0525f, 1e-7f);
    }
    render::CaptureRotation r0 = render::CaptureRotationFor(0);
    EXPECT_NEAR(r0.camera.x, -6.1237f, 1e-3f);
    EXPECT_NEAR(r0.aim.z, -9.1856f, 1e-3f);
}

TEST_F(CD3DGraphicsTest, FrameColourAndTextureReachTheFrameMesh)
{
    LoadCubes();
    render::SetFrameColour(Graphics(), 0.0f, 0.0f, 0.45f);
    for (const scene::MeshFace& face : Graphics().Mesh(kFrameSlot)->Faces())
        EXPECT_FLOAT_EQ(face.colour.b, 0.45f);
    EXPECT_FLOAT_EQ(Graphics().Mesh(kPictureSlot)->Faces()[0].colour.r, 1.0f);

    platform::Surface surface(4, 4);
    surface.Fill(platform::Rgb565(255, 0, 0));
    // A full-red RGB565 surface must read back as the 24-bit texel 0xFF0000, and only on the
    // picture mesh.
    render::SetPictureTexture(Graphics(), surface);
    ASSERT_NE(Graphics().Mesh(kPictureSlot)->GetTexture(), nullptr);
    EXPECT_EQ(Graphics().Mesh(kPictureSlot)->GetTexture()->Texel(1, 1), 0xFF0000u);
    EXPECT_EQ(Graphics().Mesh(kFrameSlot)->GetTexture(), nullptr);
}

}  // namespace
