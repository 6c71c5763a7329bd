#pragma once

#include "platform/scene/Geometry.h"
#include "platform/scene/Light.h"
#include "platform/scene/MeshBuilder.h"

#include <memory>
#include <vector>

namespace scene {

// Which reference axis a turned frame keeps as its up direction.
enum class Constraint { X, Y, Z };

// A node of the scene tree. Its transform places it in its parent; children are owned by
// the parent, visuals and lights are shared.
class Frame {
public:
    Frame() = default;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    ~Frame();

    // Frames are shared: the tree holds its children, and callers may hold frames too (a
    // frame taken out of the tree lives on, unseen, while someone holds it).
    static std::shared_ptr<Frame> Create() { return std::make_shared<Frame>(); }

    // Takes the child out of its old parent, if any, and hangs it under this frame; its
    // transform is kept, relative to the new parent.
    void AddChild(const std::shared_ptr<Frame>& child);
    // Takes a child out of the tree; false if it is not a child of this frame.
    bool DeleteChild(const Frame* child);
    const std::vector<std::shared_ptr<Frame>>& Children() const { return m_children; }
    Frame* Parent() const { return m_parent; }

    const Matrix4& Transform() const { return m_transform; }
    void SetTransform(const Matrix4& transform) { m_transform = transform; }
    Matrix4 WorldTransform() const;
    Vector3 WorldPosition() const;

    // Places the origin at `position` given in the reference frame's space (null: the
    // space of the tree's root); orientation and scale are kept.
    void SetPosition(const Frame* reference, Vector3 position);

    // Scales before the current transform, so scales accumulate.
    void AddScale(float sx, float sy, float sz);

    // Turns the frame so that its z axis runs along `direction` and its y axis lies toward
    // `up`, both given in the reference frame's space; position is kept, scale dropped.
    void SetOrientation(const Frame* reference, Vector3 direction, Vector3 up);

    // Turns the z axis toward the target's origin, the reference's axis named by the
    // constraint (Z: its y axis, Y: its z axis, X: its x axis) serving as up.
    void LookAt(const Frame& target, const Frame* reference, Constraint constraint);

    void AddVisual(std::shared_ptr<MeshBuilder> mesh) { m_visuals.push_back(std::move(mesh)); }
    const std::vector<std::shared_ptr<MeshBuilder>>& Visuals() const { return m_visuals; }
    void AddLight(const Light& light) { m_lights.push_back(light); }
    const std::vector<Light>& Lights() const { return m_lights; }

    int AppData() const { return m_appData; }
    void SetAppData(int value) { m_appData = value; }

    bool DepthBuffering() const { return m_depthBuffering; }
    void SetDepthBuffering(bool on) { m_depthBuffering = on; }

private:
    Frame* m_parent = nullptr;
    std::vector<std::shared_ptr<Frame>> m_children;
    Matrix4 m_transform;
    std::vector<std::shared_ptr<MeshBuilder>> m_visuals;
    std::vector<Light> m_lights;
    int m_appData = 0;
    bool m_depthBuffering = true;
};

}  // namespace scene
