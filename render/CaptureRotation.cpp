/*
 * Computes and applies the export's four camera placements: CaptureRotationFor derives camera and
 * aim positions from the rotation number, EnterCaptureScale shrinks the holder and aim once, and
 * ShowCaptureRotation places them for each rotation.
 */
#include "render/CaptureRotation.h"

#include "render/CD3DGraphics.h"

#include <cmath>

namespace render {

CaptureRotation CaptureRotationFor(int rotation)
{
    // The angle is a float stepped by a double quarter turn, as the capture loop does.
    float theta = -2.3561945f;
    for (int r = 0; r < rotation; ++r)
        theta = static_cast<float>(theta + 1.5707963267945);
    const float phi = -0.5235987901687622f;
    float c = std::cos(phi), s = std::sin(phi);
    float st = std::sin(theta), ct = std::cos(theta);
    // For rotation 0, sin and cos of theta are both about -0.707, c is about 0.866 and s is -0.5.
    // That gives a camera at (-6.12, 5, 6.12) and an aim at (9.19, -7.5, -9.19), on the other side
    // of the origin.
    return {{10 * st * c, -10 * s, -10 * ct * c}, {-15 * st * c, 15 * s, 15 * ct * c}};
}

void EnterCaptureScale(CD3DGraphics& graphics, scene::Vector3 exportPosition)
{
    graphics.AddScale(kHolderSlot, 0.5f, 0.5f, 0.5f);
    graphics.SetPosition(kHolderSlot, kRootSlot, exportPosition.x * 0.5f, exportPosition.y * 0.5f,
                         exportPosition.z * 0.5f);
    graphics.AddScale(kAimSlot, 0.5f, 0.5f, 0.5f);
}

void ShowCaptureRotation(CD3DGraphics& graphics, int rotation)
{
    CaptureRotation placement = CaptureRotationFor(rotation);
    graphics.SetPosition(kCameraSlot, kRootSlot, placement.camera.x, placement.camera.y, placement.camera.z);
    graphics.SetPosition(kAimSlot, kRootSlot, placement.aim.x, placement.aim.y, placement.aim.z);
    // Both positions are set before the turns, so the camera aims at the aim point's new place.
    graphics.LookAt(kCameraSlot, kAimSlot, 0);
    graphics.LookAt(kLightSlot, kHolderSlot, 0);
}

}  // namespace render
