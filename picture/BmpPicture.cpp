#include "picture/PictureDecoders.h"

#include "platform/scene/Texture.h"
#include "screen/SurfaceLoading.h"

#include <variant>

namespace picture {

bool SniffBmp(std::span<const uint8_t> head) { return head.size() >= 2 && head[0] == 'B' && head[1] == 'M'; }

PictureResult<Picture> DecodeBmpPicture(const PictureFile& file)
{
    std::variant<scene::Texture, scene::BmpRefusal> decoded = scene::DecodeBmpFile(file.bytes);
    if (const scene::Texture* texture = std::get_if<scene::Texture>(&decoded)) {
        QImage image = screen::ImageFromTexture(*texture);
        if (image.isNull())
            return PictureProblem::TooLarge;
        const QSize size = image.size();
        return Picture{std::move(image), 1, size};
    }
    switch (std::get<scene::BmpRefusal>(decoded)) {
    case scene::BmpRefusal::NotABitmap: return PictureProblem::NotAPicture;
    case scene::BmpRefusal::TooLarge: return PictureProblem::TooLarge;
    case scene::BmpRefusal::Damaged: break;
    }
    return PictureProblem::Damaged;
}

}  // namespace picture
