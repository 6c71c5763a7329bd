// JPEG pictures through the codec library, in the order of calls its contract gives:
// open the stream, check it, open the picture, ask its description, read the pixels.

#include "picture/PictureDecoders.h"

#include "foundation/GAlloc.h"
#include "picture/CodecBinding.h"
#include "picture/CodecStreams.h"
#include "picture/ExifOrientation.h"
#include "picture/PictureOrientation.h"
#include "pixlode/PixlodeApi.h"

#include <climits>
#include <cstring>
#include <memory>
#include <utility>

namespace picture {

namespace {

// Owners for what one decode opens, released in reverse order on every path.
struct CodecSession {
    ~CodecSession() { UnbindCodec(); }
};

struct StreamCloser {
    void operator()(void* stream) const { StreamClose(stream); }
};

struct PictureCloser {
    void operator()(void* picture) const { PixlodeClose(picture); }
};

struct GuardedBlockRelease {
    void operator()(void* block) const { gfree(block); }
};

int32_t DescriptionWord(const void* description, int index)
{
    int32_t value;
    std::memcpy(&value, static_cast<const unsigned char*>(description) + 4 * index, 4);
    return value;
}

// The codec leaves the fourth byte of its pixels to itself; the picture is opaque.
void MakeOpaque(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xFF000000u;
    }
}

// A photo taken on its side is stored that way and tagged; it is shown upright.
PictureResult<Picture> Upright(QImage stored, int orientation)
{
    if (orientation == kUpright)
        return Picture{std::move(stored), orientation, {}};
    const bool swaps = SwapsSides(orientation);
    QImage upright(swaps ? stored.height() : stored.width(), swaps ? stored.width() : stored.height(),
                   QImage::Format_RGB32);
    if (upright.isNull())
        return PictureProblem::TooLarge;
    OrientPixels(stored.constBits(), stored.width(), stored.height(), orientation, upright.bits());
    return Picture{std::move(upright), orientation, {}};
}

PictureResult<Picture> Decode(const PictureFile& file)
{
    char zeros[256] = {};
    std::unique_ptr<void, StreamCloser> stream(PixlodeGopen(file.path.c_str(), zeros));
    if (!stream)
        return PictureProblem::Damaged;
    if (PixlodeIs(stream.get()) == 0)
        return PictureProblem::NotAPicture;

    void* about = PixlodeAbout();
    if (about)
        PixlodeGet();
    gfree(about);

    void* handle = nullptr;
    PixlodeOpen(&handle, stream.get(), file.path.c_str());
    std::unique_ptr<void, PictureCloser> picture(handle);
    if (!picture)
        return PictureProblem::Damaged;
    std::unique_ptr<void, GuardedBlockRelease> description(PixlodeInfo(picture.get(), 0));
    if (!description)
        return PictureProblem::Damaged;
    // A big photo is decoded small inside the codec's DCT, far faster than decoding it
    // whole and shrinking it. A library without the scale entry gives the full size.
    const QSize fileSize(DescriptionWord(description.get(), kPixlodeWidthWord),
                         DescriptionWord(description.get(), kPixlodeHeightWord));
    const int scale = JpegScaleFor(fileSize.width(), fileSize.height(), file.pixelsWanted);
    if (scale > 1 && PixlodeScale(picture.get(), scale) != 0) {
        description.reset(PixlodeInfo(picture.get(), 0));
        if (!description)
            return PictureProblem::Damaged;
    }

    const int32_t width = DescriptionWord(description.get(), kPixlodeWidthWord);
    const int32_t height = DescriptionWord(description.get(), kPixlodeHeightWord);
    const int32_t bits = DescriptionWord(description.get(), kPixlodeBitsWord);
    if (width <= 0 || height <= 0 || bits != 32)
        return PictureProblem::Damaged;
    // The pitch is a 32-bit value, and no allocation goes beyond the picture limit,
    // whatever library answers to the codec's name.
    if (int64_t(width) * height * 4 > int64_t(INT32_MAX) || !PictureSizeAllowed(width, height))
        return PictureProblem::TooLarge;

    // The loader owns the pixels: the guarded allocator never releases blocks of 100 MB
    // or more, and pictures from today's cameras pass that size.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull() || image.bytesPerLine() != qsizetype(width) * 4)
        return PictureProblem::TooLarge;
    const bool decoded = PixlodeRead(picture.get(), description.get(), image.bits(), width * 4) != 0;
    picture.reset();
    stream.reset();
    if (!decoded) {
        const int32_t space = DescriptionWord(description.get(), kPixlodeColourSpaceWord);
        const bool inks = space == kPixlodeColourSpaceCmyk || space == kPixlodeColourSpaceYcck;
        return inks ? PictureProblem::UnreadableKind : PictureProblem::Damaged;
    }
    MakeOpaque(image);
    PictureResult<Picture> upright = Upright(std::move(image), ExifOrientationOfJpeg(file.bytes));
    if (upright)
        upright->fileSize = SwapsSides(upright->orientation) ? fileSize.transposed() : fileSize;
    return upright;
}

}  // namespace

bool SniffJpeg(std::span<const uint8_t> head)
{
    return head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

PictureResult<Picture> DecodeJpegPicture(const PictureFile& file)
{
    if (BindCodec(file.codecLibrary) == 0)
        return PictureProblem::NoCodec;
    CodecSession session;
    return Decode(file);
}

}  // namespace picture
