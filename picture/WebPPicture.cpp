// WebP pictures through libwebp, which scales to the working size while it decodes: a
// lossy picture is never held at its full size.

#include "picture/PictureDecoders.h"

#include "picture/RowReducer.h"

#include <webp/decode.h>

namespace picture {

PictureResult<Picture> DecodeWebPPicture(const PictureFile& file)
{
    if (!SniffWebP(file.bytes))
        return PictureProblem::NotAPicture;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return PictureProblem::Damaged;
    if (WebPGetFeatures(file.bytes.data(), file.bytes.size(), &config.input) != VP8_STATUS_OK)
        return PictureProblem::Damaged;
    // An animation's first frame is composed by Qt's reader, which knows the container.
    if (config.input.has_animation)
        return DecodeThroughQt(file);
    const int width = config.input.width, height = config.input.height;
    if (width <= 0 || height <= 0)
        return PictureProblem::Damaged;
    if (int64_t(width) * height > file.rule.largestPixels)
        return TooManyPixels(width, height, file.rule);
    // A lossless picture is unpacked whole before it is scaled, four bytes a pixel; the
    // transparency of a lossy one, one byte a pixel.
    const bool lossless = config.input.format == 2;
    const int64_t whole = int64_t(width) * height * (lossless ? 4 : config.input.has_alpha ? 1 : 0);
    if (whole > file.rule.decodeBytes)
        return TooMuchMemory(width, height, whole, lossless ? "stored losslessly" : "has a transparency plane",
                             file.rule);

    const int factor = ReductionFactor(width, height, file.pixelsWanted, file.rule.largestPixels);
    QImage image((width + factor - 1) / factor, (height + factor - 1) / factor, QImage::Format_ARGB32);
    if (image.isNull())
        return PictureProblem::TooLarge;
    if (factor > 1) {
        config.options.use_scaling = 1;
        config.options.scaled_width = image.width();
        config.options.scaled_height = image.height();
    }
    // Blue, green, red, alpha in memory: 0xAARRGGBB as a word, straight into the image.
    config.output.colorspace = MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits();
    config.output.u.RGBA.stride = int(image.bytesPerLine());
    config.output.u.RGBA.size = size_t(image.sizeInBytes());
    const VP8StatusCode status = WebPDecode(file.bytes.data(), file.bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        return status == VP8_STATUS_OUT_OF_MEMORY ? PictureProblem::TooLarge : PictureProblem::Damaged;
    for (int y = 0; y < image.height(); ++y)
        OverWhite(reinterpret_cast<uint32_t*>(image.scanLine(y)), image.width());
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return Picture{std::move(image), 1, QSize(width, height)};
}

}  // namespace picture
