// Pictures Qt reads whole: an animated WebP (its first frame composed by Qt's reader), and
// the reference the row-by-row decoders of PNG, TIFF and WebP are held to.

#include "picture/PictureDecoders.h"

#include "foundation/PictureLimits.h"
#include "picture/RowReducer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace picture {

namespace {

bool StartsWith(std::span<const uint8_t> head, std::string_view magic, size_t at = 0)
{
    return head.size() >= at + magic.size() && std::memcmp(head.data() + at, magic.data(), magic.size()) == 0;
}

// The orientation tag's value for what Qt's reader turned.
int OrientationOf(QImageIOHandler::Transformations transformation)
{
    switch (int(transformation)) {
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
    }
}

// Transparent parts over a white ground, as the picture would look on paper.
QImage OverWhite(QImage image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        picture::OverWhite(reinterpret_cast<uint32_t*>(image.scanLine(y)), image.width());
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

}  // namespace

bool SniffPng(std::span<const uint8_t> head) { return StartsWith(head, "\x89PNG\r\n\x1a\n"); }

bool SniffWebP(std::span<const uint8_t> head) { return StartsWith(head, "RIFF") && StartsWith(head, "WEBP", 8); }

bool SniffTiff(std::span<const uint8_t> head)
{
    return StartsWith(head, std::string_view("II*\0", 4)) || StartsWith(head, std::string_view("MM\0*", 4));
}

PictureResult<Picture> DecodeThroughQt(const PictureFile& file)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(file.bytes.data()),
                                                     qsizetype(file.bytes.size()));
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (format != "png" && format != "webp" && format != "tiff")
        return PictureProblem::NotAPicture;

    // The header's size is checked before anything is allocated. Qt's own allocation
    // limit is lower than ours; deep pictures (16 bits a channel) take 8 bytes a pixel.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return PictureProblem::Damaged;
    if (int64_t(size.width()) * size.height() > foundation::kMaxPicturePixels)
        return PictureProblem::TooLarge;
    constexpr int64_t kLimitMegabytes = foundation::kMaxPicturePixels * 8 / (1024 * 1024) + 1;
    QImageReader::setAllocationLimit(std::max<int>(QImageReader::allocationLimit(), int(kLimitMegabytes)));

    reader.setAutoTransform(true);
    QImage image;
    // A file cut short or damaged is refused, not shown as far as it could be read.
    if (!reader.read(&image) || image.isNull())
        return PictureProblem::Damaged;
    if (int64_t(image.width()) * image.height() > foundation::kMaxPicturePixels)
        return PictureProblem::TooLarge;
    const QSize upright = image.size();
    return Picture{OverWhite(std::move(image)), OrientationOf(reader.transformation()), upright};
}

}  // namespace picture
