#pragma once

#include "platform/scene/Frame.h"
#include "platform/scene/Rasterizer.h"

// An orthographic view of the scene through a camera frame. Camera space is
// left-handed: x right, y up, z away from the camera. With the field f and uniform
// scaling, f spans half of the larger of width and height, so camera-space (x, y) lands
// on pixel (left + width / 2 + s * x, top + height / 2 - s * y) with s = max(width,
// height) / (2 f): on 700 by 560, (350 + 700 x, 280 - 700 y).

namespace scene {

class Viewport {
public:
    static constexpr float kField = 0.5f;

    Viewport(const Frame* camera, int left, int top, int width, int height);

    const Frame* Camera() const { return m_camera; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Screen position of a camera-space point.
    float ScreenX(float x) const { return m_left + m_width * 0.5f + m_scale * x; }
    float ScreenY(float y) const { return m_top + m_height * 0.5f - m_scale * y; }

    // Draws every visual under the root, lit by every light under it, into the target;
    // the depth test follows the root's depth-buffering setting.
    void Render(const Frame& root, const RenderTarget& target) const;

private:
    const Frame* m_camera;
    int m_left, m_top, m_width, m_height;
    float m_scale;
};

}  // namespace scene
