// HEIC/HEIF and AVIF pictures (phones' own formats) through libheif: the primary image,
// turned and mirrored as the file says, transparent parts over white.

#include "picture/PictureDecoders.h"

#include "foundation/PictureLimits.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>
#include <string_view>

namespace picture {

namespace {

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};

// The major brand of the file type box that opens every such file.
std::string_view Brand(std::span<const uint8_t> head)
{
    if (head.size() < 12 || std::memcmp(head.data() + 4, "ftyp", 4) != 0)
        return {};
    return {reinterpret_cast<const char*>(head.data() + 8), 4};
}

PictureProblem ProblemOf(const heif_error& error)
{
    if (error.code == heif_error_Unsupported_filetype)
        return PictureProblem::NotAPicture;
    // A decoder plugin libheif was built without, or one not installed.
    if (error.code == heif_error_Unsupported_feature || error.code == heif_error_Plugin_loading_error)
        return PictureProblem::NoDecoder;
    if (error.code == heif_error_Memory_allocation_error)
        return PictureProblem::TooLarge;
    return PictureProblem::Damaged;
}

}  // namespace

bool SniffHeic(std::span<const uint8_t> head)
{
    for (std::string_view brand : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"})
        if (Brand(head) == brand)
            return true;
    return false;
}

bool SniffAvif(std::span<const uint8_t> head) { return Brand(head) == "avif" || Brand(head) == "avis"; }

PictureResult<Picture> DecodeThroughHeif(const PictureFile& file)
{
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        return PictureProblem::TooLarge;
    heif_error error = heif_context_read_from_memory_without_copy(context.get(), file.bytes.data(), file.bytes.size(),
                                                                  nullptr);
    if (error.code != heif_error_Ok)
        return ProblemOf(error);
    heif_image_handle* primary = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &primary);
    std::unique_ptr<heif_image_handle, HandleRelease> handle(primary);
    if (error.code != heif_error_Ok || !handle)
        return ProblemOf(error);

    // Checked before anything of the picture's size is allocated.
    const int64_t width = heif_image_handle_get_width(handle.get());
    const int64_t height = heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0)
        return PictureProblem::Damaged;
    if (width * height > foundation::kMaxPicturePixels)
        return PictureProblem::TooLarge;

    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    heif_image* decoded = nullptr;
    // The default options apply the file's rotation and mirroring.
    error = heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
    std::unique_ptr<heif_image, ImageRelease> image(decoded);
    if (error.code != heif_error_Ok || !image)
        return ProblemOf(error);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || w <= 0 || h <= 0 || stride < w * (alpha ? 4 : 3))
        return PictureProblem::Damaged;

    QImage upright(w, h, QImage::Format_RGB32);
    if (upright.isNull())
        return PictureProblem::TooLarge;
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = plane + size_t(y) * size_t(stride);
        auto* out = reinterpret_cast<QRgb*>(upright.scanLine(y));
        for (int x = 0; x < w; ++x, in += alpha ? 4 : 3) {
            // Transparent parts over a white ground, as for PNG.
            const int a = alpha ? in[3] : 255;
            auto over = [a](int channel) { return (channel * a + 255 * (255 - a) + 127) / 255; };
            out[x] = qRgb(over(in[0]), over(in[1]), over(in[2]));
        }
    }
    return Picture{std::move(upright), 1, QSize(w, h)};
}

}  // namespace picture
