// The ".x" reader on arbitrary bytes: it must fail cleanly, and a builder it accepts must
// only index its own vertices.
#include "platform/scene/MeshBuilder.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scene::MeshBuilder builder;
    if (scene::ReadXFile(std::span<const uint8_t>(data, size), builder))
        for (const scene::MeshFace& face : builder.Faces())
            for (uint32_t v : face.vertices)
                if (v >= builder.Vertices().size())
                    std::abort();
    return 0;
}
