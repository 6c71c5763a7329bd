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
#include <mutex>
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
void MakeOpaque(uint32_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        pixels[i] |= 0xFF000000u;
}

void RelayProgress(void* context, int32_t done, int32_t total)
{
    (*static_cast<const DecodeProgress*>(context))(done, total);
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
    if (int64_t(fileSize.width()) * fileSize.height() > file.rule.largestPixels)
        return TooManyPixels(fileSize.width(), fileSize.height(), file.rule);
    // A progressive picture keeps all its coefficients until its last scan, at any scale:
    // refused here, before the codec sets a byte aside for them.
    const int64_t memory = int64_t(PixlodeMemory(picture.get())) * 1024;
    if (memory > file.rule.decodeBytes)
        return TooMuchMemory(fileSize.width(), fileSize.height(), memory, "stored progressively", file.rule);
    PixlodeLimit(picture.get(), int32_t(file.rule.decodeBytes / 1024));
    const int orientation = ExifOrientationOfJpeg(file.bytes);
    const int workingScale = JpegScaleFor(fileSize.width(), fileSize.height(), file.pixelsWanted);
    const QSize least = SwapsSides(orientation) ? file.leastSize.transposed() : file.leastSize;
    const int scale = JpegScaleKeeping(fileSize.width(), fileSize.height(), workingScale, least);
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

    if (file.progress)
        PixlodeProgress(picture.get(), RelayProgress, const_cast<DecodeProgress*>(&file.progress));

    // The loader owns the pixels: the guarded allocator never releases blocks of 100 MB
    // or more. Their pages come as the codec writes its rows: a file may end long before
    // the size its header claims.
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
    MakeOpaque(reinterpret_cast<uint32_t*>(image.bits()), size_t(width) * size_t(height));
    PictureResult<Picture> upright = UprightPicture(std::move(image), orientation);
    if (!upright)
        return upright;
    auto turned = [&](QSize size) { return SwapsSides(orientation) ? size.transposed() : size; };
    upright->fileSize = turned(fileSize);
    const auto scaled = [&](int side) { return (side + workingScale - 1) / workingScale; };
    upright->workingSize = turned(QSize(scaled(fileSize.width()), scaled(fileSize.height())));
    return upright;
}

}  // namespace

// A photo taken on its side is stored that way and tagged; it is shown upright.
PictureResult<Picture> UprightPicture(QImage stored, int orientation)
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

bool SniffJpeg(std::span<const uint8_t> head)
{
    return head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

PictureResult<Picture> DecodeJpegPicture(const PictureFile& file)
{
    // The codec library is bound for one decode at a time: the file dialog's preview decodes
    // on a worker thread while the wizard may load a picture.
    static std::mutex codecInUse;
    const std::lock_guard<std::mutex> oneAtATime(codecInUse);
    if (BindCodec(file.codecLibrary) == 0)
        return PictureProblem::NoCodec;
    CodecSession session;
    return Decode(file);
}

}  // namespace picture
