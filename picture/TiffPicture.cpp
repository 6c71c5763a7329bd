// TIFF pictures through libtiff, a band of strips or tiles at a time into the working size:
// the picture's full size is never held, so a small file of a large picture costs a band.

#include "picture/PictureDecoders.h"

#include "picture/PictureOrientation.h"
#include "picture/RowReducer.h"

#include <tiffio.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace picture {

namespace {

// The file's bytes, read through libtiff's client calls: a strip or a tile at a time.
struct TiffInput {
    const foundation::ByteSource& bytes;
    toff_t at = 0;
};

tmsize_t ReadTiff(thandle_t handle, void* into, tmsize_t count)
{
    auto* input = static_cast<TiffInput*>(handle);
    if (count <= 0 || input->at >= input->bytes.size())
        return 0;
    const size_t take = std::min<size_t>(size_t(count), input->bytes.size() - input->at);
    if (!input->bytes.ReadAt(input->at, {static_cast<uint8_t*>(into), take}))
        return -1;
    input->at += take;
    return tmsize_t(take);
}

tmsize_t WriteTiff(thandle_t, void*, tmsize_t) { return 0; }

toff_t SeekTiff(thandle_t handle, toff_t offset, int whence)
{
    auto* input = static_cast<TiffInput*>(handle);
    const toff_t base = whence == SEEK_CUR ? input->at : whence == SEEK_END ? input->bytes.size() : 0;
    input->at = base + offset;
    return input->at;
}

int CloseTiff(thandle_t) { return 0; }

toff_t TiffSize(thandle_t handle) { return static_cast<TiffInput*>(handle)->bytes.size(); }

// Never mapped: a file cut short under a mapping would kill the process.
int MapTiff(thandle_t, void**, toff_t*) { return 0; }

void UnmapTiff(thandle_t, void*, toff_t) { }

int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

struct OptionsRelease {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

struct ImageEnd {
    void operator()(TIFFRGBAImage* image) const { TIFFRGBAImageEnd(image); }
};

// libtiff's pixels are 0xAABBGGRR, the colours multiplied by the alpha; over white and as
// 0xFFRRGGBB.
void ToRgbOverWhite(uint32_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t pixel = pixels[i];
        if (pixel >> 24 == 0xFF) {  // most pictures: only red and blue change places
            pixels[i] = (pixel & 0xFF00FF00u) | (pixel & 0xFF) << 16 | (pixel >> 16 & 0xFF);
            continue;
        }
        const uint32_t clear = 255 - (pixel >> 24);
        pixels[i] = 0xFF000000u | std::min<uint32_t>(255, TIFFGetR(pixel) + clear) << 16
            | std::min<uint32_t>(255, TIFFGetG(pixel) + clear) << 8 | std::min<uint32_t>(255, TIFFGetB(pixel) + clear);
    }
}

}  // namespace

PictureResult<Picture> DecodeTiffPicture(const PictureFile& file)
{
    if (!SniffTiff(file.bytes))
        return PictureProblem::NotAPicture;
    std::unique_ptr<TIFFOpenOptions, OptionsRelease> options(TIFFOpenOptionsAlloc());
    if (!options)
        return PictureProblem::TooLarge;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Quiet, nullptr);
    // No single block of libtiff's may pass what the whole decode may take.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(file.rule.decodeBytes));
    TiffInput input{*file.whole};
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt("picture", "rm", &input, ReadTiff, WriteTiff, SeekTiff,
                                                             CloseTiff, TiffSize, MapTiff, UnmapTiff, options.get()));
    if (!tiff)
        return PictureProblem::Damaged;

    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height)
        || width == 0 || height == 0)
        return PictureProblem::Damaged;
    if (int64_t(width) * height > file.rule.largestPixels)
        return TooManyPixels(width, height, file.rule);

    char message[1024] = {};
    if (!TIFFRGBAImageOK(tiff.get(), message))
        return PictureProblem::NotAPicture;
    TIFFRGBAImage image{};
    if (!TIFFRGBAImageBegin(&image, tiff.get(), 1, message))
        return PictureProblem::Damaged;
    const std::unique_ptr<TIFFRGBAImage, ImageEnd> imageEnd(&image);
    // Rows as they are stored; the picture is turned upright once it is small.
    const int orientation = IsOrientation(image.orientation) ? image.orientation : kUpright;
    image.req_orientation = image.orientation;

    // A band is a row of tiles, or a strip (or several, where strips are thin): each is
    // decoded once, whole.
    uint32_t blockRows = 0;
    if (TIFFIsTiled(tiff.get()))
        TIFFGetField(tiff.get(), TIFFTAG_TILELENGTH, &blockRows);
    else
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ROWSPERSTRIP, &blockRows);
    blockRows = std::clamp<uint32_t>(blockRows, 1, height);
    const uint32_t bandRows = std::min(height, (std::max<uint32_t>(64, blockRows) + blockRows - 1) / blockRows * blockRows);
    // The band, and the block libtiff decodes it from (at most 8 bytes a pixel).
    const int64_t bandBytes = int64_t(width) * bandRows * 4 + int64_t(width) * blockRows * 8;
    if (bandBytes > file.rule.decodeBytes)
        return TooMuchMemory(width, height, bandBytes,
                             "stored in blocks of " + std::to_string(blockRows) + " rows", file.rule);

    const int factor = ReductionFactor(width, height, file.pixelsWanted, file.rule.largestPixels);
    RowReducer reducer(int(width), int(height), factor);
    std::vector<uint32_t> band;
    if (!reducer.Valid())
        return PictureProblem::TooLarge;
    band.resize(size_t(width) * bandRows);
    for (uint32_t first = 0; first < height; first += bandRows) {
        const uint32_t rows = std::min(bandRows, height - first);
        image.row_offset = int(first);
        image.col_offset = 0;
        if (!TIFFRGBAImageGet(&image, band.data(), width, rows))
            return PictureProblem::Damaged;
        for (uint32_t row = 0; row < rows; ++row) {
            uint32_t* line = band.data() + size_t(row) * width;
            ToRgbOverWhite(line, width);
            reducer.AddRow(int(first + row), line);
        }
    }
    PictureResult<Picture> upright = UprightPicture(reducer.Take(), orientation);
    if (upright)
        upright->fileSize = SwapsSides(orientation) ? QSize(int(height), int(width)) : QSize(int(width), int(height));
    return upright;
}

}  // namespace picture
