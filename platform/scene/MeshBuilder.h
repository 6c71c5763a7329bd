#pragma once

#include "platform/scene/Geometry.h"
#include "platform/scene/Texture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace scene {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    float u = 0, v = 0;
};

struct MeshFace {
    std::array<uint32_t, 3> vertices;
    Colour colour{1, 1, 1};
};

// A mesh of triangles, front faces clockwise as seen from the camera. The colour and the
// texture apply to the whole mesh, as the wizard sets them.
class MeshBuilder {
public:
    std::vector<MeshVertex>& Vertices() { return m_vertices; }
    const std::vector<MeshVertex>& Vertices() const { return m_vertices; }
    std::vector<MeshFace>& Faces() { return m_faces; }
    const std::vector<MeshFace>& Faces() const { return m_faces; }
    bool IsEmpty() const { return m_faces.empty(); }

    void SetColour(Colour colour);
    void SetTexture(std::shared_ptr<const Texture> texture) { m_texture = std::move(texture); }
    const Texture* GetTexture() const { return m_texture.get(); }

    // Corrects perspective when interpolating texture coordinates. The viewport is
    // orthographic, where linear interpolation is already exact; kept as a setting.
    void SetPerspectiveCorrect(bool on) { m_perspectiveCorrect = on; }
    bool PerspectiveCorrect() const { return m_perspectiveCorrect; }

private:
    std::vector<MeshVertex> m_vertices;
    std::vector<MeshFace> m_faces;
    std::shared_ptr<const Texture> m_texture;
    bool m_perspectiveCorrect = false;
};

// Reads a ".x" text file and adds every mesh in it to the builder, each moved by the frame
// transforms around it. On malformed input the builder is left as it was and the result
// is false.
bool ReadXFile(std::span<const uint8_t> text, MeshBuilder& builder);

}  // namespace scene
