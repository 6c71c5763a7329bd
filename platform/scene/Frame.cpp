/*
 * Keeps a tree of frames in which parents hold their children by shared pointer and children point
 * back by raw pointer, and composes row-vector transforms up that chain to place frames in the
 * world. Positions and orientations are turned into world space through a reference frame, then
 * into the parent's space through the inverse of the parent's world transform.
 */
#include "platform/scene/Frame.h"

#include <algorithm>

namespace scene {

Frame::~Frame()
{
    // A child still held elsewhere is left with no parent instead of a pointer to this destroyed
    // frame.
    for (const auto& child : m_children)
        child->m_parent = nullptr;
}

void Frame::AddChild(const std::shared_ptr<Frame>& child)
{
    if (!child || child.get() == this)
        return;
    // `child` may be the very element DeleteChild erases; this copy keeps the frame alive through
    // the move.
    std::shared_ptr<Frame> keep = child;
    if (child->m_parent)
        child->m_parent->DeleteChild(child.get());
    child->m_parent = this;
    m_children.push_back(keep);
}

bool Frame::DeleteChild(const Frame* child)
{
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == child; });
    if (it == m_children.end())
        return false;
    (*it)->m_parent = nullptr;
    m_children.erase(it);
    return true;
}

Matrix4 Frame::WorldTransform() const
{
    Matrix4 world = m_transform;
    // Local first, then each ancestor: for C under P under R, world = C·P·R.
    for (const Frame* f = m_parent; f; f = f->m_parent)
        world = world * f->m_transform;
    return world;
}

Vector3 Frame::WorldPosition() const { return WorldTransform().Row(3); }

namespace {
Matrix4 WorldOf(const Frame* frame) { return frame ? frame->WorldTransform() : Matrix4::Identity(); }
}  // namespace

void Frame::SetPosition(const Frame* reference, Vector3 position)
{
    Vector3 world = TransformPoint(position, WorldOf(reference));
    m_transform.SetRow(3, TransformPoint(world, Inverse(WorldOf(m_parent))));
}

void Frame::AddScale(float sx, float sy, float sz)
{
    for (int j = 0; j < 3; ++j) {
        m_transform.m[0][j] *= sx;
        m_transform.m[1][j] *= sy;
        m_transform.m[2][j] *= sz;
    }
}

void Frame::SetOrientation(const Frame* reference, Vector3 direction, Vector3 up)
{
    Matrix4 referenceWorld = WorldOf(reference);
    Vector3 z = Normalize(TransformVector(direction, referenceWorld));
    Vector3 upWorld = Normalize(TransformVector(up, referenceWorld));
    // Normalize leaves a zero vector as it is, so a zero direction leaves the frame unturned.
    if (Length(z) == 0)
        return;
    Vector3 x = Cross(upWorld, z);
    if (Length(x) < 1e-6f) {
        // Looking straight along the up direction: any perpendicular will do.
        x = Cross(Vector3{0, 0, 1}, z);
        if (Length(x) < 1e-6f)
            x = Cross(Vector3{1, 0, 0}, z);
    }
    x = Normalize(x);
    Vector3 y = Cross(z, x);

    Matrix4 world;
    world.SetRow(0, x);
    world.SetRow(1, y);
    world.SetRow(2, z);
    // Read before `m_transform` is replaced, so the position is kept.
    world.SetRow(3, WorldPosition());
    // World = local·parentWorld, hence local = world·inverse(parentWorld).
    m_transform = world * Inverse(WorldOf(m_parent));
}

void Frame::LookAt(const Frame& target, const Frame* reference, Constraint constraint)
{
    Matrix4 referenceWorld = WorldOf(reference);
    Vector3 direction = target.WorldPosition() - WorldPosition();
    Vector3 up = constraint == Constraint::Z ? referenceWorld.Row(1)
        : constraint == Constraint::Y        ? referenceWorld.Row(2)
                                             : referenceWorld.Row(0);
    // Null reference: direction and up are already in world space.
    SetOrientation(nullptr, direction, up);
}

}  // namespace scene
