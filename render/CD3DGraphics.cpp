/*
 * Keeps a scene of numbered slots, numbered meshes and numbered textures, and renders it from the
 * camera slot into a target. Each slot is an outer frame placed in its parent, holding an inner
 * frame that carries scale, orientation and visuals. The root slot uses one frame for both, and
 * the camera slot is built in the constructor with the viewport looking through its inner frame.
 * Most mutators bump m_revision so a caller can tell the scene changed, and bad numbers or missing
 * slots make a call do nothing or return false. The free functions at the end build and adjust one
 * painting model: a picture and a frame mesh under a holder, aimed at by the camera and lit by a
 * spot light.
 */
#include "render/CD3DGraphics.h"

#include "platform/display/Surface.h"
#include "platform/system/Clock.h"
#include "render/ModelFiles.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// Accepts 0 through capacity - 1; negative numbers fail.
bool ValidNumber(int number, int capacity) { return number >= 0 && number < capacity; }

}  // namespace

CD3DGraphics::CD3DGraphics(const scene::RenderTarget& target)
    : m_target(target)
    , m_root(scene::Frame::Create())
{
    // The root is both outer and inner frame of its slot, so attaching to or positioning against
    // either one lands on the same frame.
    m_outer[kRootSlot] = m_root;
    m_inner[kRootSlot] = m_root;
    m_outer[kCameraSlot] = scene::Frame::Create();
    m_root->AddChild(m_outer[kCameraSlot]);
    m_inner[kCameraSlot] = scene::Frame::Create();
    m_outer[kCameraSlot]->AddChild(m_inner[kCameraSlot]);
    m_outer[kCameraSlot]->SetPosition(m_root.get(), {0, 0, 0});
    // Looking through the camera's inner frame means LookAt on that inner frame turns the view,
    // while SetPosition on the outer frame moves it.
    m_viewport = std::make_unique<scene::Viewport>(m_inner[kCameraSlot].get(), 0, 0, target.width, target.height);
}

CD3DGraphics::~CD3DGraphics() = default;

void CD3DGraphics::SetDepthBuffering(bool on)
{
    m_root->SetDepthBuffering(on);
    ++m_revision;
}

// Called before a slot number is rebuilt, so the old tree at that number leaves the scene instead
// of staying drawn.
void CD3DGraphics::DetachSlot(int slot)
{
    // The outer frame leaves whatever frame holds it; frames under it go with it.
    if (m_outer[slot] && m_outer[slot]->Parent())
        m_outer[slot]->Parent()->DeleteChild(m_outer[slot].get());
}

void CD3DGraphics::ClearModel()
{
    ++m_revision;
    // Slots 0 and 1 are kept; every slot from 2 up is emptied: its inner frame is taken from the
    // outer, the outer leaves its parent, and its record is reset. Light frames added under the
    // root are not slots and stay.
    for (int slot = 2; slot < kSlotCapacity; ++slot) {
        if (!m_outer[slot])
            continue;
        if (m_inner[slot])
            m_outer[slot]->DeleteChild(m_inner[slot].get());
        m_inner[slot].reset();
        DetachSlot(slot);
        m_outer[slot].reset();
        m_slots[slot] = SlotRecord{};
    }
}

void CD3DGraphics::ClearDepth() { scene::ClearDepth(m_target); }

void CD3DGraphics::Render()
{
    // The scene has no motion; the elapsed time is kept as the scene clock would.
    uint32_t now = platform::TickCount();
    m_lastRenderTime = now;
    m_rendered = true;
    m_viewport->Render(*m_root, m_target);
}

// Builds a throwaway viewport of the target's size, so this renders the same scene from the camera
// without touching m_viewport or the render time.
void CD3DGraphics::RenderTo(const scene::RenderTarget& target) const
{
    const scene::Viewport view(m_inner[kCameraSlot].get(), 0, 0, target.width, target.height);
    view.Render(*m_root, target);
}

void CD3DGraphics::RefreshViewport()
{
    // Every frame redraws the whole viewport; nothing to mark.
}

void CD3DGraphics::SetPosition(int slot, int reference, float x, float y, float z)
{
    ++m_revision;
    if (!SlotExists(slot) || !SlotExists(reference))
        return;
    // The position is relative to the reference's inner frame, so it follows that frame's scale
    // and orientation.
    m_outer[slot]->SetPosition(m_inner[reference].get(), {x, y, z});
}

bool CD3DGraphics::AddScale(int slot, float sx, float sy, float sz)
{
    ++m_revision;
    if (!SlotExists(slot))
        return false;
    m_inner[slot]->AddScale(sx, sy, sz);
    return true;
}

void CD3DGraphics::LookAt(int slot, int target, int flags)
{
    ++m_revision;
    if (!SlotExists(slot) || !SlotExists(target))
        return;
    // The highest set bit of the low three picks the axis: flags 6 gives Z, 3 gives Y, 1 gives X,
    // and 0 gives Z.
    scene::Constraint constraint = (flags & 4) ? scene::Constraint::Z
        : (flags & 2)                          ? scene::Constraint::Y
        : (flags & 1)                          ? scene::Constraint::X
                                               : scene::Constraint::Z;
    m_inner[slot]->LookAt(*m_inner[target], m_root.get(), constraint);
}

bool CD3DGraphics::AddSlot(int parent, int slot, float x, float y, float z)
{
    ++m_revision;
    // Numbers up to kCameraSlot are refused, so the root and the camera cannot be rebuilt here.
    // The new outer frame hangs from the parent's outer frame, so it does not inherit the parent
    // inner frame's scale or orientation, unlike AddMeshSlot.
    if (!ValidSlot(slot) || slot <= kCameraSlot || !SlotExists(parent))
        return false;
    DetachSlot(slot);
    auto outer = scene::Frame::Create();
    auto inner = scene::Frame::Create();
    m_outer[parent]->AddChild(outer);
    outer->AddChild(inner);
    m_outer[slot] = outer;
    m_inner[slot] = inner;
    // A mesh of -1 records a slot without a visual; SlotMesh reports it as such.
    m_slots[slot] = SlotRecord{-1, parent, {0, 0}};
    outer->SetAppData(slot);
    outer->SetPosition(m_outer[parent].get(), {x, y, z});
    return true;
}

bool CD3DGraphics::AddMeshSlot(int parent, int slot, float x, float y, float z, int mesh)
{
    ++m_revision;
    // LoadMesh must have installed a builder at that number first. A builder left empty by a
    // failed load still passes this check.
    if (!ValidSlot(slot) || slot <= kCameraSlot || !SlotExists(parent) || !ValidNumber(mesh, kMeshCapacity)
        || !m_meshes[mesh])
        return false;
    DetachSlot(slot);
    auto outer = scene::Frame::Create();
    auto inner = scene::Frame::Create();
    m_inner[parent]->AddChild(outer);  // the root's inner frame is the root itself
    outer->AddChild(inner);
    m_outer[slot] = outer;
    m_inner[slot] = inner;
    m_slots[slot] = SlotRecord{mesh, parent, {0, 0}};
    outer->SetAppData(slot);
    // The builder is shared, so every slot showing this mesh number draws the same object, and
    // later colour or texture changes reach all of them.
    inner->AddVisual(m_meshes[mesh]);
    outer->SetPosition(m_outer[parent].get(), {x, y, z});
    return true;
}

bool CD3DGraphics::LoadMesh(int mesh, const std::string& path)
{
    ++m_revision;
    if (!ValidNumber(mesh, kMeshCapacity))
        return false;
    // The new builder takes the number before loading, so a file that fails to load
    // leaves an empty mesh in its place.
    auto builder = std::make_shared<scene::MeshBuilder>();
    m_meshes[mesh] = builder;
    auto bytes = ReadModelFile(path + ".x", m_searchPath);
    if (!bytes || !scene::ReadXFile(*bytes, *builder))
        return false;
    builder->SetPerspectiveCorrect(true);
    return true;
}

bool CD3DGraphics::LoadTexture(int texture, const std::string& path)
{
    ++m_revision;
    if (!ValidNumber(texture, kTextureCapacity))
        return false;
    // A failed read or decode leaves any earlier texture at that number in place, unlike LoadMesh,
    // which replaces the mesh first.
    auto bytes = ReadModelFile(path + ".bmp", m_searchPath);
    if (!bytes)
        return false;
    auto decoded = scene::DecodeBmp(*bytes);
    if (!decoded)
        return false;
    m_textures[texture] = std::make_shared<const scene::Texture>(std::move(*decoded));
    return true;
}

bool CD3DGraphics::ApplyTexture(int mesh, int texture)
{
    ++m_revision;
    if (!ValidNumber(mesh, kMeshCapacity) || !ValidNumber(texture, kTextureCapacity) || !m_meshes[mesh])
        return false;
    m_meshes[mesh]->SetTexture(m_textures[texture]);
    return true;
}

void CD3DGraphics::SetTextureFromSurface(const platform::Surface& surface, int number)
{
    if (!ValidNumber(number, kTextureCapacity) || surface.IsEmpty())
        return;
    m_textures[number] = std::make_shared<const scene::Texture>(
        scene::Texture::FromRgb565(surface.Pixels(), surface.Width(), surface.Height(), surface.Width()));
    // A texture set as number n goes onto mesh n, and the revision bump comes from ApplyTexture.
    // If mesh n has no builder, the texture is only stored.
    ApplyTexture(number, number);
}

// The window sets the frame's colour on every tick; only a new colour is a change.
void CD3DGraphics::SetMeshColour(int mesh, float r, float g, float b)
{
    if (!ValidNumber(mesh, kMeshCapacity) || !m_meshes[mesh])
        return;
    const std::vector<scene::MeshFace>& faces = m_meshes[mesh]->Faces();
    // An empty mesh never counts as the same, so its colour is always set and the revision bumped.
    // Setting the frame to (0.55, 0, 0.5) twice bumps it only once.
    const bool same = !faces.empty()
        && std::all_of(faces.begin(), faces.end(), [&](const scene::MeshFace& face) {
               return face.colour.r == r && face.colour.g == g && face.colour.b == b;
           });
    if (same)
        return;
    m_meshes[mesh]->SetColour({r, g, b});
    ++m_revision;
}

std::shared_ptr<scene::Frame> CD3DGraphics::NewLightFrame(scene::Frame& parent)
{
    auto frame = scene::Frame::Create();
    parent.AddChild(frame);
    // Each light faces +z with +y up relative to the root, whatever its parent's orientation. Each
    // AddAmbientLight call adds a further light under the root.
    frame->SetOrientation(m_root.get(), {0, 0, 1}, {0, 1, 0});
    return frame;
}

void CD3DGraphics::AddAmbientLight(float r, float g, float b)
{
    ++m_revision;
    auto frame = NewLightFrame(*m_root);
    scene::Light light;
    light.kind = scene::Light::Kind::Ambient;
    light.colour = {r, g, b};
    frame->AddLight(light);
}

void CD3DGraphics::AddSpotLight(int slot, float r, float g, float b, float range, float penumbra, float umbra, float x,
                                float y, float z)
{
    ++m_revision;
    if (!SlotExists(slot))
        return;
    auto frame = NewLightFrame(*m_inner[slot]);
    frame->SetPosition(m_inner[slot].get(), {x, y, z});
    scene::Light light;
    light.kind = scene::Light::Kind::Spot;
    light.colour = {r, g, b};
    light.range = range;
    light.penumbra = penumbra;
    light.umbra = umbra;
    frame->AddLight(light);
}

bool CD3DGraphics::AddSearchPath(const std::string& folder)
{
    ++m_revision;
    if (folder.empty())
        return false;
    // A folder already listed is not added again, yet the call still reports true.
    if (std::find(m_searchPath.begin(), m_searchPath.end(), folder) == m_searchPath.end())
        m_searchPath.push_back(folder);
    return true;
}

CD3DGraphics::SlotTransforms CD3DGraphics::SaveSlotTransforms() const
{
    SlotTransforms saved;
    // The root slot is not saved. The frame pointers are kept with the transforms so a restore can
    // tell whether a slot has been rebuilt since.
    for (int slot = kCameraSlot; slot < kSlotCapacity; ++slot)
        if (SlotExists(slot))
            saved.push_back(
                {slot, m_outer[slot], m_inner[slot], m_outer[slot]->Transform(), m_inner[slot]->Transform()});
    return saved;
}

void CD3DGraphics::RestoreSlotTransforms(const SlotTransforms& saved)
{
    ++m_revision;
    for (const SavedSlot& s : saved) {
        // A slot cleared or rebuilt since the save holds different frames and keeps its current
        // transforms.
        if (m_outer[s.slot] != s.outer || m_inner[s.slot] != s.inner)
            continue;
        s.outer->SetTransform(s.outerTransform);
        s.inner->SetTransform(s.innerTransform);
    }
}

bool CD3DGraphics::SlotExists(int slot) const { return ValidSlot(slot) && m_outer[slot] && m_inner[slot]; }

const scene::Frame* CD3DGraphics::OuterFrame(int slot) const { return ValidSlot(slot) ? m_outer[slot].get() : nullptr; }

const scene::Frame* CD3DGraphics::InnerFrame(int slot) const { return ValidSlot(slot) ? m_inner[slot].get() : nullptr; }

int CD3DGraphics::SlotMesh(int slot) const { return ValidSlot(slot) ? m_slots[slot].mesh : -1; }

const scene::MeshBuilder* CD3DGraphics::Mesh(int mesh) const
{
    return ValidNumber(mesh, kMeshCapacity) ? m_meshes[mesh].get() : nullptr;
}

scene::Vector3 InteractiveCameraPosition(float elevation, float azimuth)
{
    // Places the camera on a sphere of radius 10 around the origin. Elevation 0 and azimuth 0 give
    // (0, 0, -10); elevation π/2 gives (0, -10, 0).
    float c = std::cos(elevation);
    return {10.0f * c * std::sin(azimuth), -10.0f * std::sin(elevation), -10.0f * c * std::cos(azimuth)};
}

ModelProblems LoadPaintingModel(CD3DGraphics& g, const std::string& pictureMesh, const std::string& frameMesh,
                                float elevation, float azimuth)
{
    ModelProblems problems;
    // Only slot creation and scaling are checked; each failure adds its text, so the same text can
    // appear more than once.
    auto check = [&problems](bool done, const char* text) {
        if (!done)
            problems.emplace_back(text);
    };
    check(g.AddSlot(kRootSlot, kAimSlot, 0, 0, 0), "Model Load Failed");
    check(g.AddSlot(kAimSlot, kHolderSlot, 0, 0, 0), "Model Load Failed");
    // The light slot hangs from the camera's outer frame, so it moves with the camera.
    check(g.AddSlot(kCameraSlot, kLightSlot, -3.0f, 3.0f, 0.0f), "Model Load Failed");
    g.AddSpotLight(kLightSlot, 0.9f, 0.9f, 0.9f, 1000.0f, 0.8f, 0.6f, 0, 0, 0);
    // Mesh numbers reuse the slot constants, so slot, mesh and texture n line up;
    // SetTextureFromSurface and SetFrameTexture depend on that.
    g.LoadMesh(kPictureSlot, pictureMesh);
    g.LoadMesh(kFrameSlot, frameMesh);
    check(g.AddMeshSlot(kHolderSlot, kPictureSlot, 0, 0, 0, kPictureSlot), "Model Creation Failed");
    // The frame mesh sits 0.01 along z from the picture mesh inside the same holder.
    check(g.AddMeshSlot(kHolderSlot, kFrameSlot, 0, 0, 0.01f, kFrameSlot), "Model Creation Failed");
    g.SetMeshColour(kPictureSlot, 1.0f, 1.0f, 1.0f);
    g.SetMeshColour(kFrameSlot, 0.55f, 0.0f, 0.5f);
    check(g.AddScale(kHolderSlot, 0.105f, 0.105f, 0.105f), "Scale Failed");
    check(g.AddScale(kAimSlot, 0.0841f, 0.0841f, 0.0841f), "Scale Failed");
    g.SetPosition(kHolderSlot, kRootSlot, 0.01f, 0.0f, 0.1f);
    // The camera is placed once the aim slot exists, because its LookAt targets kAimSlot. The
    // light is aimed at the holder last, after the camera has moved its parent.
    PlaceInteractiveCamera(g, elevation, azimuth);
    g.LookAt(kLightSlot, kHolderSlot, 0);
    return problems;
}

void PlaceInteractiveCamera(CD3DGraphics& g, float elevation, float azimuth)
{
    const scene::Vector3 camera = InteractiveCameraPosition(elevation, azimuth);
    g.SetPosition(kCameraSlot, kRootSlot, camera.x, camera.y, camera.z);
    g.LookAt(kCameraSlot, kAimSlot, 0);
}

void SetFrameColour(CD3DGraphics& graphics, float r, float g, float b) { graphics.SetMeshColour(kFrameSlot, r, g, b); }

void SetFrameTexture(CD3DGraphics& graphics, const std::string& path)
{
    graphics.LoadTexture(kFrameSlot, path);
    // Runs even when the load fails, so then whatever texture is already stored at kFrameSlot is
    // applied.
    graphics.ApplyTexture(kFrameSlot, kFrameSlot);
}

void SetPictureTexture(CD3DGraphics& graphics, const platform::Surface& surface)
{
    graphics.SetTextureFromSurface(surface, kPictureSlot);
}

void SetModelFolder(CD3DGraphics& graphics, const std::string& folder) { graphics.AddSearchPath(folder); }

// Slots from 2 up are cleared, while meshes, textures, search folders and root lights stay.
void ResetModel(CD3DGraphics& graphics) { graphics.ClearModel(); }

}  // namespace render
