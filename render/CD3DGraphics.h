#pragma once

#include "platform/scene/Frame.h"
#include "platform/scene/MeshBuilder.h"
#include "platform/scene/Rasterizer.h"
#include "platform/scene/Texture.h"
#include "platform/scene/Viewport.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Surface;
}

namespace render {

// The 3D scene of the framed painting: a tree of numbered slots, each a pair of frames:
// the outer frame is positioned, the inner frame (its child) is scaled, turned and carries
// the visuals. Slot 0 is the scene root, slot 1 the camera. Slots 0-199, meshes and
// textures 0-499. It renders into the back buffer and depth buffer it was made with.
class CD3DGraphics {
public:
    static constexpr int kSlotCapacity = 200;
    static constexpr int kMeshCapacity = 500;
    static constexpr int kTextureCapacity = 500;

    explicit CD3DGraphics(const scene::RenderTarget& target);
    virtual ~CD3DGraphics();
    CD3DGraphics(const CD3DGraphics&) = delete;
    CD3DGraphics& operator=(const CD3DGraphics&) = delete;

    void SetDepthBuffering(bool on);
    void ClearModel();
    void ClearDepth();
    void Render();
    void RefreshViewport();
    // The same view into another target, its viewport spanning that target: the window's
    // preview drawn at the size it is shown. The renderer's own target is not touched.
    void RenderTo(const scene::RenderTarget& target) const;
    // Counts the changes to what the scene shows (frames, meshes, textures, colours), so a
    // view drawn at one revision needs no drawing again until it moves.
    uint64_t Revision() const { return m_revision; }

    void SetPosition(int slot, int reference, float x, float y, float z);
    // False when the slot does not exist.
    bool AddScale(int slot, float sx, float sy, float sz);
    void LookAt(int slot, int target, int flags);
    bool AddSlot(int parent, int slot, float x, float y, float z);
    bool AddMeshSlot(int parent, int slot, float x, float y, float z, int mesh);

    bool LoadMesh(int mesh, const std::string& path);        // path without ".x"
    bool LoadTexture(int texture, const std::string& path);  // path without ".bmp"
    bool ApplyTexture(int mesh, int texture);
    void SetTextureFromSurface(const platform::Surface& surface, int number);
    void SetMeshColour(int mesh, float r, float g, float b);

    void AddAmbientLight(float r, float g, float b);
    void AddSpotLight(int slot, float r, float g, float b, float range, float penumbra, float umbra, float x, float y,
                      float z);
    // A folder already on the search path is not added again.
    bool AddSearchPath(const std::string& folder);

    // The outer and inner transforms of every slot but the root, with the frames they
    // belong to; restoring skips a slot whose frames were replaced since.
    struct SavedSlot {
        int slot;
        std::shared_ptr<scene::Frame> outer, inner;
        scene::Matrix4 outerTransform, innerTransform;
    };
    using SlotTransforms = std::vector<SavedSlot>;
    SlotTransforms SaveSlotTransforms() const;
    void RestoreSlotTransforms(const SlotTransforms& saved);

    // What tests and the export read back.
    bool SlotExists(int slot) const;
    const scene::Frame* OuterFrame(int slot) const;
    const scene::Frame* InnerFrame(int slot) const;
    int SlotMesh(int slot) const;
    const scene::MeshBuilder* Mesh(int mesh) const;
    const scene::Viewport& Viewport() const { return *m_viewport; }
    const scene::RenderTarget& Target() const { return m_target; }

private:
    struct SlotRecord {
        int mesh = -1;
        int parent = 0;
        int reserved[2] = {0, 0};
    };

    static bool ValidSlot(int slot) { return slot >= 0 && slot < kSlotCapacity; }
    void DetachSlot(int slot);
    std::shared_ptr<scene::Frame> NewLightFrame(scene::Frame& parent);

    scene::RenderTarget m_target;
    std::shared_ptr<scene::Frame> m_root;
    std::array<std::shared_ptr<scene::Frame>, kSlotCapacity> m_inner;
    std::array<std::shared_ptr<scene::Frame>, kSlotCapacity> m_outer;
    std::unique_ptr<scene::Viewport> m_viewport;
    std::array<std::shared_ptr<const scene::Texture>, kTextureCapacity> m_textures;
    std::array<SlotRecord, kSlotCapacity> m_slots;
    std::array<std::shared_ptr<scene::MeshBuilder>, kMeshCapacity> m_meshes;
    std::vector<std::string> m_searchPath;
    uint64_t m_revision = 0;
    uint32_t m_lastRenderTime = 0;
    bool m_rendered = false;
};

// The painting model's slots and numbers.
enum PaintingSlot {
    kRootSlot = 0,
    kCameraSlot = 1,
    kHolderSlot = 2,
    kAimSlot = 3,
    kLightSlot = 4,
    kPictureSlot = 13,
    kFrameSlot = 14
};

// Interactive camera, from the main window's view angles (radians): elevation a, azimuth b
// give (10 cos a sin b, -10 sin a, -10 cos a cos b).
scene::Vector3 InteractiveCameraPosition(float elevation, float azimuth);

// What went wrong while the model was made, in order: the texts of the "Error" boxes the
// caller shows ("Model Load Failed", "Model Creation Failed", "Scale Failed"). Empty when
// all went well; a missing mesh file is no failure here, it leaves an empty mesh.
using ModelProblems = std::vector<std::string>;
inline constexpr char kModelProblemCaption[] = "Error";

// Operations of the rest of the program on a renderer.
ModelProblems LoadPaintingModel(CD3DGraphics& graphics, const std::string& pictureMesh, const std::string& frameMesh,
                                float elevation, float azimuth);
// The camera where the preview sees the painting from at these angles, looking at its aim.
void PlaceInteractiveCamera(CD3DGraphics& graphics, float elevation, float azimuth);
void SetFrameColour(CD3DGraphics& graphics, float r, float g, float b);
void SetFrameTexture(CD3DGraphics& graphics, const std::string& path);
void SetPictureTexture(CD3DGraphics& graphics, const platform::Surface& surface);
void SetModelFolder(CD3DGraphics& graphics, const std::string& folder);
void ResetModel(CD3DGraphics& graphics);

}  // namespace render
