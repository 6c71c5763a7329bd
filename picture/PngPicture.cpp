// PNG pictures through libpng, a row at a time into the working size: the picture's full
// size is never held, so a small file of a large picture costs its rows, not its pixels.

#include "picture/PictureDecoders.h"

#include "picture/RowReducer.h"

#include <png.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace picture {

namespace {

constexpr png_alloc_size_t kLargestChunk = 8'000'000;

void ReadPngInput(png_structp png, png_bytep into, size_t count)
{
    auto* input = static_cast<foundation::SourceReader*>(png_get_io_ptr(png));
    if (!input->read({into, count}))
        png_error(png, "cut short");
}

void FailPng(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void IgnorePngWarning(png_structp, png_const_charp) { }

// No block of libpng's may pass what the whole decode may take: a chunk's length is read
// before its bytes, so a few bytes may claim gigabytes.
png_voidp AllocateForPng(png_structp png, png_alloc_size_t size)
{
    const auto* limit = static_cast<const int64_t*>(png_get_mem_ptr(png));
    return int64_t(size) > *limit ? nullptr : std::malloc(size);
}

void ReleaseForPng(png_structp, png_voidp block) { std::free(block); }

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

}  // namespace

PictureResult<Picture> DecodePngPicture(const PictureFile& file)
{
    if (!SniffPng(file.bytes))
        return PictureProblem::NotAPicture;
    PngReader reader;
    const int64_t limit = file.rule.decodeBytes;
    reader.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, FailPng, IgnorePngWarning,
                                          const_cast<int64_t*>(&limit), AllocateForPng, ReleaseForPng);
    if (!reader.png)
        return PictureProblem::TooLarge;
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info)
        return PictureProblem::TooLarge;
    foundation::SourceReader input(*file.whole);
    png_set_read_fn(reader.png, &input, ReadPngInput);
    // Every chunk's own check sum is still checked; the one over all the pixels again costs a
    // tenth of the decode.
    png_set_option(reader.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    // No chunk beside the pixels (a colour profile, a text) needs more than this.
    png_set_chunk_malloc_max(reader.png, kLargestChunk);

    // Everything that lives across the jump back from a libpng error is made before it.
    std::optional<PictureRefusal> refusal;
    std::optional<RowReducer> reducer;
    std::vector<uint32_t> row;
    QSize size;
    if (setjmp(png_jmpbuf(reader.png)))
        return refusal ? PictureResult<Picture>(*refusal) : PictureResult<Picture>(PictureProblem::Damaged);

    png_read_info(reader.png, reader.info);
    const png_uint_32 width = png_get_image_width(reader.png, reader.info);
    const png_uint_32 height = png_get_image_height(reader.png, reader.info);
    const int colourType = png_get_color_type(reader.png, reader.info);
    const bool interlaced = png_get_interlace_type(reader.png, reader.info) != PNG_INTERLACE_NONE;
    if (width == 0 || height == 0)
        return PictureProblem::Damaged;
    if (int64_t(width) * height > file.rule.largestPixels)
        return TooManyPixels(width, height, file.rule);
    size = QSize(int(width), int(height));
    // libpng's rows and ours, eight and four bytes a pixel at most.
    if (int64_t(width) * 12 > file.rule.decodeBytes)
        return TooMuchMemory(width, height, int64_t(width) * 12, "its rows are that long", file.rule);

    const int factor = ReductionFactor(width, height, file.pixelsWanted, file.rule.largestPixels);
    // Eight bits a channel, blue-green-red-alpha in memory: 0xAARRGGBB as a word. Made
    // smaller, a block's mean hardly notices the low byte of 16 bits: it is dropped, at a
    // fraction of what rounding every sample costs.
    png_set_expand(reader.png);
    if (factor > 1)
        png_set_strip_16(reader.png);
    else
        png_set_scale_16(reader.png);
    if (!(colourType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(reader.png);
    png_set_bgr(reader.png);
    const bool transparent =
        (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(reader.png, reader.info, PNG_INFO_tRNS);
    if (!transparent)
        png_set_filler(reader.png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(reader.png, reader.info);
    if (png_get_rowbytes(reader.png, reader.info) != size_t(width) * 4)
        return PictureProblem::Damaged;

    // Interlaced rows come in seven passes over the picture: the sums of every row of
    // blocks are kept until the last.
    if (interlaced && factor > 1) {
        const int64_t sums = ((width + factor - 1) / factor) * int64_t((height + factor - 1) / factor) * 12;
        if (sums > file.rule.decodeBytes) {
            refusal = TooMuchMemory(width, height, sums, "interlaced", file.rule);
            return *refusal;
        }
    }
    reducer.emplace(int(width), int(height), factor,
                    interlaced ? RowReducer::Order::AnyOrder : RowReducer::Order::InRows);
    if (!reducer->Valid())
        return PictureProblem::TooLarge;
    row.resize(width);
    auto* bytes = reinterpret_cast<png_bytep>(row.data());
    if (!interlaced) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(reader.png, bytes, nullptr);
            if (transparent)
                OverWhite(row.data(), int(width));
            reducer->AddRow(int(y), row.data());
        }
    } else {
        // Without libpng's own interlace handling each pass comes as a small picture of its own.
        for (int pass = 0; pass < 7; ++pass) {
            const png_uint_32 columns = PNG_PASS_COLS(width, pass), rows = PNG_PASS_ROWS(height, pass);
            if (columns == 0 || rows == 0)
                continue;
            for (png_uint_32 i = 0; i < rows; ++i) {
                png_read_row(reader.png, bytes, nullptr);
                if (transparent)
                    OverWhite(row.data(), int(columns));
                reducer->Add(int(PNG_ROW_FROM_PASS_ROW(i, pass)), int(PNG_COL_FROM_PASS_COL(0, pass)),
                             int(PNG_PASS_COL_OFFSET(pass)), row.data(), int(columns));
            }
        }
    }
    png_read_end(reader.png, nullptr);
    return Picture{reducer->Take(), 1, size};
}

}  // namespace picture
