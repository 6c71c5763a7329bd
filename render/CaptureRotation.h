#pragma once

#include "platform/scene/Geometry.h"

namespace render {

class CD3DGraphics;

// The export's four views: rotation r (0-3) looks from azimuth -135 + 90 r degrees, 30
// degrees down, at an aim point 1.5 times the camera's distance beyond the origin.
struct CaptureRotation {
    scene::Vector3 camera;  // slot 1, relative to the root
    scene::Vector3 aim;     // slot 3, relative to the root
};
CaptureRotation CaptureRotationFor(int rotation);

// Where the export hangs the painting holder, relative to the scene root, at full scale.
inline constexpr scene::Vector3 kExportPosition{0.0f, 0.5277f, 0.11f};

// The export's scene: the holder and the aim point scaled by 0.5, the holder at half the
// export position, as the capture renders them.
void EnterCaptureScale(CD3DGraphics& graphics, scene::Vector3 exportPosition = kExportPosition);

// Places camera and aim point for the rotation; the camera looks at the aim point and the
// light at the holder.
void ShowCaptureRotation(CD3DGraphics& graphics, int rotation);

}  // namespace render
