// HEIC/HEIF and AVIF pictures (phones' own formats) through libheif: the primary image,
// turned and mirrored as the file says, transparent parts over white, made smaller to the
// working size row by row as it is turned into our pixels. libheif and the five
// codec libraries behind it are loaded only when such a picture comes: every start of the
// programs would pay for them otherwise.

#include "picture/PictureDecoders.h"

#include "foundation/PictureLimits.h"
#include "picture/RowReducer.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace picture {

namespace {

// The entries used, found in the library once; all or none.
struct Heif {
    decltype(&heif_context_alloc) contextAlloc = nullptr;
    decltype(&heif_context_free) contextFree = nullptr;
    decltype(&heif_context_read_from_memory_without_copy) readFromMemory = nullptr;
    decltype(&heif_context_set_maximum_image_size_limit) limitSize = nullptr;
    decltype(&heif_context_get_primary_image_handle) primaryHandle = nullptr;
    decltype(&heif_image_handle_release) handleRelease = nullptr;
    decltype(&heif_image_handle_get_width) handleWidth = nullptr;
    decltype(&heif_image_handle_get_height) handleHeight = nullptr;
    decltype(&heif_image_handle_has_alpha_channel) handleHasAlpha = nullptr;
    decltype(&heif_decode_image) decodeImage = nullptr;
    decltype(&heif_image_release) imageRelease = nullptr;
    decltype(&heif_image_get_plane_readonly) planeReadonly = nullptr;
    decltype(&heif_image_get_width) imageWidth = nullptr;
    decltype(&heif_image_get_height) imageHeight = nullptr;
    decltype(&heif_context_set_max_decoding_threads) limitThreads = nullptr;  // may be missing
};

template <typename Entry> bool Find(void* library, const char* name, Entry& entry)
{
    entry = reinterpret_cast<Entry>(::dlsym(library, name));
    return entry != nullptr;
}

// Kept loaded for the rest of the process once found; nothing when it is not installed.
const Heif* LoadHeif()
{
    static const std::optional<Heif> loaded = []() -> std::optional<Heif> {
        void* library = ::dlopen("libheif.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return std::nullopt;
        Heif heif;
        const bool found = Find(library, "heif_context_alloc", heif.contextAlloc)
            && Find(library, "heif_context_free", heif.contextFree)
            && Find(library, "heif_context_read_from_memory_without_copy", heif.readFromMemory)
            && Find(library, "heif_context_set_maximum_image_size_limit", heif.limitSize)
            && Find(library, "heif_context_get_primary_image_handle", heif.primaryHandle)
            && Find(library, "heif_image_handle_release", heif.handleRelease)
            && Find(library, "heif_image_handle_get_width", heif.handleWidth)
            && Find(library, "heif_image_handle_get_height", heif.handleHeight)
            && Find(library, "heif_image_handle_has_alpha_channel", heif.handleHasAlpha)
            && Find(library, "heif_decode_image", heif.decodeImage)
            && Find(library, "heif_image_release", heif.imageRelease)
            && Find(library, "heif_image_get_plane_readonly", heif.planeReadonly)
            && Find(library, "heif_image_get_width", heif.imageWidth)
            && Find(library, "heif_image_get_height", heif.imageHeight);
        if (!found)
            return std::nullopt;
        Find(library, "heif_context_set_max_decoding_threads", heif.limitThreads);
        return heif;
    }();
    return loaded ? &*loaded : nullptr;
}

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
    const Heif* heif = LoadHeif();
    if (!heif)
        return PictureProblem::NoDecoder;
    auto contextFree = [heif](heif_context* context) { heif->contextFree(context); };
    auto handleRelease = [heif](heif_image_handle* handle) { heif->handleRelease(handle); };
    auto imageRelease = [heif](heif_image* image) { heif->imageRelease(image); };

    std::unique_ptr<heif_context, decltype(contextFree)> context(heif->contextAlloc(), contextFree);
    if (!context)
        return PictureProblem::TooLarge;
    heif_error error = heif->readFromMemory(context.get(), file.bytes.data(), file.bytes.size(), nullptr);
    if (error.code != heif_error_Ok)
        return ProblemOf(error);
    heif_image_handle* primary = nullptr;
    error = heif->primaryHandle(context.get(), &primary);
    std::unique_ptr<heif_image_handle, decltype(handleRelease)> handle(primary, handleRelease);
    if (error.code != heif_error_Ok || !handle)
        return ProblemOf(error);

    // Checked before anything of the picture's size is allocated.
    const int64_t width = heif->handleWidth(handle.get());
    const int64_t height = heif->handleHeight(handle.get());
    if (width <= 0 || height <= 0)
        return PictureProblem::Damaged;
    if (width * height > foundation::kMaxPicturePixels)
        return PictureProblem::TooLarge;
    // The coded picture may be larger than the size the file states (a few blocks of padding),
    // but libheif would otherwise decode whatever size the stream claims: a few hundred bytes
    // could cost gigabytes. Its own limit refuses such a stream before anything is allocated.
    constexpr int64_t kCodedPadding = 128;
    heif->limitSize(context.get(), int(std::max(width, height) + kCodedPadding));
    // A phone's picture is a grid of tiles, decoded side by side: one thread a core.
    if (heif->limitThreads)
        heif->limitThreads(context.get(), int(std::max(1u, std::thread::hardware_concurrency())));

    const bool alpha = heif->handleHasAlpha(handle.get()) != 0;
    heif_image* decoded = nullptr;
    // The default options apply the file's rotation and mirroring.
    error = heif->decodeImage(handle.get(), &decoded, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
    std::unique_ptr<heif_image, decltype(imageRelease)> image(decoded, imageRelease);
    if (error.code != heif_error_Ok || !image)
        return ProblemOf(error);
    int stride = 0;
    const uint8_t* plane = heif->planeReadonly(image.get(), heif_channel_interleaved, &stride);
    const int w = heif->imageWidth(image.get(), heif_channel_interleaved);
    const int h = heif->imageHeight(image.get(), heif_channel_interleaved);
    if (!plane || w <= 0 || h <= 0 || stride < w * (alpha ? 4 : 3))
        return PictureProblem::Damaged;

    RowReducer reducer(w, h, ReductionFactor(w, h, file.pixelsWanted, file.rule.largestPixels));
    if (!reducer.Valid())
        return PictureProblem::TooLarge;
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = plane + size_t(y) * size_t(stride);
        if (alpha) {
            for (int x = 0; x < w; ++x, in += 4)
                row[size_t(x)] = uint32_t(in[3]) << 24 | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
            OverWhite(row.data(), w);
        } else {
            for (int x = 0; x < w; ++x, in += 3)
                row[size_t(x)] = 0xFF000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
        }
        reducer.AddRow(y, row.data());
    }
    image.reset();
    QImage upright = reducer.Take();
    return Picture{std::move(upright), 1, QSize(w, h)};
}

}  // namespace picture
