/*
 * Tests scene::Frame, a tree node with a transform. Scales multiply, a position is given relative
 * to a reference frame, and world positions follow the parents. LookAt points the z axis at a
 * target, and DeleteChild detaches a child from its parent.
 */
#include "platform/scene/Frame.h"

#include <gtest/gtest.h>

namespace {

// Compares each component within a tolerance, since the transforms are in float.
void ExpectVector(scene::Vector3 actual, scene::Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Frame, ScalesAccumulate)
{
    auto frame = scene::Frame::Create();
    frame->SetPosition(nullptr, {1, 2, 3});
    // Scales multiply: 0.105 * 0.5 = 0.0525 on each diagonal entry.
    frame->AddScale(0.105f, 0.105f, 0.105f);
    frame->AddScale(0.5f, 0.5f, 0.5f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(frame->Transform().m[i][i], 0.0525f, 1e-7f);
    // Scaling before the transform leaves the position alone.
    ExpectVector(frame->WorldPosition(), {1, 2, 3});
}

TEST(Frame, PositionIsGivenInTheReferenceFrame)
{
    auto root = scene::Frame::Create();
    auto parent = scene::Frame::Create();
    auto child = scene::Frame::Create();
    root->AddChild(parent);
    parent->AddChild(child);
    parent->SetPosition(root.get(), {5, 0, 0});
    parent->AddScale(2, 2, 2);

    child->SetPosition(root.get(), {1, 1, 1});
    ExpectVector(child->WorldPosition(), {1, 1, 1});
    // (1, 1, 1) in the parent is doubled to (2, 2, 2) and then moved by the parent's (5, 0, 0),
    // giving (7, 2, 2).
    child->SetPosition(parent.get(), {1, 1, 1});  // parent units are twice as large
    ExpectVector(child->WorldPosition(), {7, 2, 2});

    // Moving the parent carries the child.
    parent->SetPosition(root.get(), {0, 10, 0});
    // The child keeps its offset in the parent's units, so moving the parent gives (0, 10, 0) +
    // (2, 2, 2).
    ExpectVector(child->WorldPosition(), {2, 12, 2});
}

TEST(Frame, LookAtTurnsZTowardTheTargetWithYUp)
{
    auto root = scene::Frame::Create();
    auto camera = scene::Frame::Create();
    auto target = scene::Frame::Create();
    root->AddChild(camera);
    root->AddChild(target);
    // The camera is 10 from the origin, since 37.5 + 25 + 37.5 = 100, so the z row is -position /
    // 10. Row 0 is the horizontal x axis, row 1 is the up vector, and row 3 is the translation.
    camera->SetPosition(root.get(), {6.1237f, 5.0f, -6.1237f});
    camera->LookAt(*target, root.get(), scene::Constraint::Z);
    scene::Matrix4 world = camera->WorldTransform();
    ExpectVector(world.Row(2), {-0.61237f, -0.5f, 0.61237f});
    ExpectVector(world.Row(0), {0.70711f, 0, 0.70711f});
    ExpectVector(world.Row(1), {-0.35355f, 0.86603f, 0.35355f});
    ExpectVector(world.Row(3), {6.1237f, 5.0f, -6.1237f});
}

TEST(Frame, DeletedChildLeavesTheTreeButLivesWhileHeld)
{
    auto root = scene::Frame::Create();
    auto child = scene::Frame::Create();
    root->AddChild(child);
    EXPECT_TRUE(root->DeleteChild(child.get()));
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_TRUE(root->Children().empty());
    // Deleting a frame that is no longer a child returns false.
    EXPECT_FALSE(root->DeleteChild(child.get()));
}

}  // namespace
