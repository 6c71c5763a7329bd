#pragma once

#include "platform/scene/Texture.h"

namespace scene {

// Lights hang in frames: a spot light shines along its frame's z axis from the frame's
// origin. Cone angles are full angles in radians.
struct Light {
    enum class Kind { Ambient, Spot };
    Kind kind = Kind::Ambient;
    Colour colour;
    float range = 1000.0f;
    float penumbra = 0.8f;  // outer cone: no light beyond it
    float umbra = 0.6f;     // inner cone: full light within it
};

}  // namespace scene
