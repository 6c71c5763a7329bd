#pragma once

#include "platform/scene/Frame.h"
#include "platform/scene/Rasterizer.h"
#include "platform/scene/Viewport.h"

#include <cstdint>
#include <string>
#include <vector>

// A 700 by 560 target with its buffers, as the main window's client area.
struct TestTarget {
    int width = 700, height = 560;
    std::vector<uint16_t> colour = std::vector<uint16_t>(700 * 560, 0);
    std::vector<uint16_t> depth = std::vector<uint16_t>(700 * 560, scene::kDepthCleared);

    scene::RenderTarget Target() { return {colour.data(), width, depth.data(), width, width, height}; }
    uint16_t Colour(int x, int y) const { return colour[static_cast<size_t>(y) * width + x]; }
    uint16_t Depth(int x, int y) const { return depth[static_cast<size_t>(y) * width + x]; }

    // Bounding box of the drawn pixels: left, top, right, bottom (exclusive).
    struct Box {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    };
    Box DrawnBox() const
    {
        Box box;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Depth(x, y) != scene::kDepthCleared) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        return box;
    }
};

inline std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A square quad of half-size `half` in the x-y plane facing -z, as ".x" text.
inline std::string QuadFile(float half)
{
    std::string h = std::to_string(half);
    return "xof 0302txt 0032\nMesh {\n 4;\n -" + h + ";" + h + ";0;,\n " + h + ";" + h + ";0;,\n " + h + ";-" + h
        + ";0;,\n -" + h + ";-" + h + ";0;;\n 1;\n 4;0,1,2,3;;\n}\n";
}
