/*
 * Renders a frame tree through the viewport's camera. Render first walks the tree to sum ambient
 * lights and to place every other light in world space. It then walks the tree again, composing
 * each frame's transform with its parent's. For each visual mesh it lights every vertex in world
 * space, projects it orthographically to the screen, and passes each face to DrawTriangle with the
 * face colour times the vertex light. A RenderContext carries the view matrix, the lights and
 * scratch vectors through the drawing walk.
 */
#include "platform/scene/Viewport.h"

#include <algorithm>
#include <cmath>

namespace scene {

namespace {

// A non-ambient light with the position and direction taken from its frame's world transform; the
// pointer refers into that frame's light list.
struct PlacedLight {
    const Light* light;
    Vector3 position;   // world space
    Vector3 direction;  // world space, unit
};

void CollectLights(const Frame& frame, Colour& ambient, std::vector<PlacedLight>& spots)
{
    // The world transform is computed only for frames that have lights.
    if (!frame.Lights().empty()) {
        Matrix4 world = frame.WorldTransform();
        for (const Light& light : frame.Lights()) {
            if (light.kind == Light::Kind::Ambient) {
                ambient.r += light.colour.r;
                ambient.g += light.colour.g;
                ambient.b += light.colour.b;
            } else {
                // The translation row gives the position and the z row gives the direction, so the
                // light shines along its frame's z axis.
                spots.push_back({&light, world.Row(3), Normalize(world.Row(2))});
            }
        }
    }
    for (const auto& child : frame.Children())
        CollectLights(*child, ambient, spots);
}

// Light falling on a point with a normal, before the surface colour; world space.
Colour LightAt(Vector3 point, Vector3 normal, Colour ambient, const std::vector<PlacedLight>& spots)
{
    Colour sum = ambient;
    for (const PlacedLight& spot : spots) {
        Vector3 toLight = spot.position - point;
        float distance = Length(toLight);
        // A light exactly at the point, or beyond its range, adds nothing; inside the range there
        // is no falloff.
        if (distance <= 0 || distance > spot.light->range)
            continue;
        toLight = toLight * (1.0f / distance);
        // Lambert term: a surface facing away from the light gets nothing from it.
        float diffuse = Dot(normal, toLight);
        if (diffuse <= 0)
            continue;
        // Full light inside the umbra cone, none outside the penumbra, linear between.
        float cosine = -Dot(toLight, spot.direction);
        // umbra and penumbra are full cone angles, so they are halved. For example, a cosine
        // halfway between cosPenumbra and cosUmbra gives cone 0.5.
        float cosUmbra = std::cos(spot.light->umbra * 0.5f);
        float cosPenumbra = std::cos(spot.light->penumbra * 0.5f);
        // When the two angles are equal, the first two tests cover every cosine, so the division
        // never sees a zero denominator.
        float cone = cosine >= cosUmbra ? 1.0f
            : cosine <= cosPenumbra     ? 0.0f
                                        : (cosine - cosPenumbra) / (cosUmbra - cosPenumbra);
        float amount = diffuse * cone;
        // Sums are not capped here; DrawMesh caps them after multiplying by the face colour.
        sum.r += spot.light->colour.r * amount;
        sum.g += spot.light->colour.g * amount;
        sum.b += spot.light->colour.b * amount;
    }
    return sum;
}

struct RenderContext {
    const Viewport& viewport;
    const RenderTarget& target;
    Matrix4 view;  // world to camera space
    Colour ambient;
    std::vector<PlacedLight> spots;
    bool depthBuffering;
    std::vector<RasterVertex> corners;  // reused between meshes
    // light[i] is the light falling on vertex i of the current mesh, computed before colour is
    // applied.
    std::vector<Colour> light;
};

void DrawMesh(RenderContext& context, const MeshBuilder& mesh, const Matrix4& world)
{
    const auto& vertices = mesh.Vertices();
    // Corners and light are computed once per vertex and shared by every face that uses that
    // vertex.
    context.corners.resize(vertices.size());
    context.light.resize(vertices.size());
    // Row-vector order applies world and then view, so one matrix takes a vertex straight to
    // camera space.
    Matrix4 toCamera = world * context.view;
    Matrix4 inverse = Inverse(world);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const MeshVertex& v = vertices[i];
        Vector3 worldPoint = TransformPoint(v.position, world);
        // Normals follow the inverse transpose of the world transform.
        Vector3 n = v.normal;
        // Dotting with the rows of the inverse multiplies by its transpose, using only its upper
        // 3x3.
        Vector3 worldNormal =
            Normalize(Vector3{Dot(n, inverse.Row(0)), Dot(n, inverse.Row(1)), Dot(n, inverse.Row(2))});
        context.light[i] = LightAt(worldPoint, worldNormal, context.ambient, context.spots);
        Vector3 c = TransformPoint(v.position, toCamera);
        RasterVertex& r = context.corners[i];
        // x and y become pixels; z stays the camera-space distance used for clipping and depth.
        r.x = context.viewport.ScreenX(c.x);
        r.y = context.viewport.ScreenY(c.y);
        r.z = c.z;
        r.u = v.u;
        r.v = v.v;
    }
    const Texture* texture = mesh.GetTexture();
    RasterVertex corner[3];
    for (const MeshFace& face : mesh.Faces()) {
        for (int k = 0; k < 3; ++k) {
            uint32_t index = face.vertices[k];
            // An index out of range stops this mesh; faces drawn before it stay drawn.
            if (index >= vertices.size())
                return;
            corner[k] = context.corners[index];
            const Colour& l = context.light[index];
            // Each channel of face colour times light is capped at 1.
            corner[k].lit = {std::min(1.0f, face.colour.r * l.r), std::min(1.0f, face.colour.g * l.g),
                             std::min(1.0f, face.colour.b * l.b)};
        }
        DrawTriangle(context.target, corner[0], corner[1], corner[2], texture, context.depthBuffering);
    }
}

void DrawFrame(RenderContext& context, const Frame& frame, const Matrix4& parentWorld)
{
    // The local transform comes first and then the parent's, matching the row-vector composition
    // used throughout.
    Matrix4 world = frame.Transform() * parentWorld;
    for (const auto& visual : frame.Visuals())
        if (visual)
            DrawMesh(context, *visual, world);
    for (const auto& child : frame.Children())
        DrawFrame(context, *child, world);
}

}  // namespace

// m_scale is pixels per camera unit: max(width, height) / (2 * 0.5); e.g. 700 by 560 gives 700.
Viewport::Viewport(const Frame* camera, int left, int top, int width, int height)
    : m_camera(camera)
    , m_left(left)
    , m_top(top)
    , m_width(width)
    , m_height(height)
    , m_scale(static_cast<float>(std::max(width, height)) / (2.0f * kField))
{
}

void Viewport::Render(const Frame& root, const RenderTarget& target) const
{
    // Nothing is drawn without a camera or a colour buffer.
    if (!m_camera || !target.colour)
        return;
    // The view matrix is the inverse of the camera's world transform.
    RenderContext context{*this, target, Inverse(m_camera->WorldTransform()), {}, {}, root.DepthBuffering(), {}, {}};
    CollectLights(root, context.ambient, context.spots);
    // A root that is not the top of its tree still inherits its ancestors' transforms, but lights
    // are gathered only from under the root.
    Matrix4 parentWorld = root.Parent() ? root.Parent()->WorldTransform() : Matrix4::Identity();
    DrawFrame(context, root, parentWorld);
}

}  // namespace scene
