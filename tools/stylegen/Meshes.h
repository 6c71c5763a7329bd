#pragma once

#include <string>
#include <utility>
#include <vector>

// Painting meshes in mesh units, centred on the origin in the x-y plane, the picture
// facing -z (toward the wizard's camera). Front faces are clockwise seen from outside.

// The cross-section of a frame moulding: (distance outward from the picture's edge, z),
// from the inner lip at the front to the outer edge at the back.
using Profile = std::vector<std::pair<double, double>>;

// The picture: one quad, w by h, its texture coordinates covering the top-left
// uMax by vMax of the texture (the crop inside the picture texture).
std::string PictureMesh(double w, double h, double uMax, double vMax);

// The frame: the profile swept around the w by h picture with mitred corners, closed by a
// back panel at the profile's last z.
std::string FrameMesh(double w, double h, const Profile& profile);
