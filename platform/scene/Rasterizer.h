#pragma once

#include "platform/scene/Texture.h"

#include <cstdint>

// The pixels the rasterizer writes. Colour is RGB565 (masks 0xF800, 0x07E0, 0x001F);
// depth is 16-bit and linear in camera-space z between the front plane 1 and the back
// plane 100: d = floor((z - 1) / 99 * 65535), 0xFFFF when cleared. Both buffers are rows
// top first; pitches are in values.

namespace scene {

struct RenderTarget {
    uint16_t* colour = nullptr;
    int colourPitch = 0;
    uint16_t* depth = nullptr;  // may be null: no depth test
    int depthPitch = 0;
    int width = 0;
    int height = 0;
};

constexpr float kFrontPlane = 1.0f;
constexpr float kBackPlane = 100.0f;
constexpr uint16_t kDepthCleared = 0xFFFF;

// Camera-space z to the stored depth value; only defined for z within the planes.
uint16_t DepthValue(double z);

// A corner in screen space: pixels, x right, y down, pixel centres at +0.5; z is the
// camera-space distance; `lit` is the lit colour 0..1 (the texel is multiplied by it).
struct RasterVertex {
    float x = 0, y = 0;
    float z = 0;
    Colour lit;
    float u = 0, v = 0;
};

// Fills the pixels whose centres lie inside the triangle (top-left fill rule), if it is
// clockwise on screen (a front face); tests and writes depth when `depthBuffering` and the
// target has a depth buffer; dithers into RGB565 with a 4x4 ordered matrix.
void DrawTriangle(const RenderTarget& target, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                  const Texture* texture, bool depthBuffering);

void ClearDepth(const RenderTarget& target);

}  // namespace scene
