#pragma once

#include "platform/display/Surface.h"

#include <cstdint>
#include <optional>
#include <span>

namespace render {

// The picture texture made from a bitmap file: the crop of cropWidth by cropHeight from the
// picture's middle, copied unscaled into the top-left corner of a textureWidth by
// textureHeight surface (mirrored left to right if asked), the rest filled by repeating
// the crop's last column and last row. Nothing for an unreadable bitmap.
std::optional<platform::Surface> PictureTextureFromBitmap(std::span<const uint8_t> bitmap, int cropWidth,
                                                          int cropHeight, int textureWidth, int textureHeight,
                                                          bool mirror);

}  // namespace render
