/*
 * Builds the picture texture surface from a bitmap by cropping its centre, optionally mirroring,
 * and extending the crop's edges, converting each texel to RGB565.
 */
#include "render/PictureTexture.h"

#include "platform/scene/Texture.h"

#include <algorithm>

namespace render {

std::optional<platform::Surface> PictureTextureFromBitmap(std::span<const uint8_t> bitmap, int cropWidth,
                                                          int cropHeight, int textureWidth, int textureHeight,
                                                          bool mirror)
{
    auto picture = scene::DecodeBmp(bitmap);
    if (!picture || textureWidth <= 0 || textureHeight <= 0)
        return std::nullopt;
    // The crop never exceeds the picture or the texture. For example, a 300x200 picture with a
    // 256x256 crop and texture gives w 256, h 200, left 22 and top 0, so texture rows 200-255
    // repeat row 199.
    int w = std::clamp(cropWidth, 1, std::min(picture->Width(), textureWidth));
    int h = std::clamp(cropHeight, 1, std::min(picture->Height(), textureHeight));
    int left = (picture->Width() - w) / 2, top = (picture->Height() - h) / 2;
    platform::Surface surface(textureWidth, textureHeight);
    for (int y = 0; y < textureHeight; ++y)
        for (int x = 0; x < textureWidth; ++x) {
            int cx = std::min(x, w - 1), cy = std::min(y, h - 1);
            if (mirror)
                cx = w - 1 - cx;
            uint32_t t = picture->Texel(left + cx, top + cy);
            surface.Row(y)[x] = platform::Rgb565(t >> 16 & 0xFF, t >> 8 & 0xFF, t & 0xFF);
        }
    return surface;
}

}  // namespace render
