// A ".x" mesh and the bitmap texture applied to it, as the renderer loads a style's
// meshes and frame textures: the first two bytes (little-endian) give the length of the
// ".x" text, the rest is the bitmap. Every texture coordinate the mesh holds is sampled.
#include "platform/scene/MeshBuilder.h"
#include "platform/scene/Texture.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t textSize = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
    const std::span<const uint8_t> text(data + 2, textSize);
    const std::span<const uint8_t> bitmap(data + 2 + textSize, size - 2 - textSize);

    scene::MeshBuilder builder;
    if (!scene::ReadXFile(text, builder))
        return 0;
    for (const scene::MeshFace& face : builder.Faces())
        for (uint32_t v : face.vertices)
            if (v >= builder.Vertices().size())
                std::abort();
    auto texture = scene::DecodeBmp(bitmap);
    if (!texture)
        return 0;
    builder.SetTexture(std::make_shared<const scene::Texture>(std::move(*texture)));
    for (const scene::MeshVertex& vertex : builder.Vertices())
        (void)builder.GetTexture()->Sample(vertex.u, vertex.v);
    return 0;
}
