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

    void SetPosition(int slot, int reference, float x, float y, float z);
    void AddScale(int slot, float sx, float sy, float sz);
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
    bool AddSearchPath(const std::string& folder);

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

// Operations of the rest of the program on the one renderer of the display context; each
// does nothing when there is no renderer.
void LoadPaintingModel(const std::string& pictureMesh, const std::string& frameMesh, float elevation, float azimuth);
void SetFrameColour(float r, float g, float b);
void SetFrameTexture(const std::string& path);
void SetPictureTexture(const platform::Surface& surface);
void SetModelFolder(const std::string& folder);
void ResetModel();
void PlaceSlot(int slot, float x, float y, float z);
void AimCamera(int target);

}  // namespace render
