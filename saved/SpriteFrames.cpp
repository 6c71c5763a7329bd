/*
 * Exports a sprite's frames as PNG pictures and reads retouched pictures back into sprite bytes.
 * WriteSpriteFrames decodes the payload and writes each frame with content once, through
 * WriteFramePictures, as a colour picture and a grey depth picture. RetouchedSprite goes the other
 * way: DecodeSavedLayout first checks that re-encoding every frame reproduces the payload byte for
 * byte. Then each frame's colour picture is mapped back onto palette indices with NearestColour,
 * and the frames are re-encoded with EncodeLikeSave. Only colour comes back from the pictures:
 * depth, undrawn pixels and the palette id are taken from the original payload.
 */
#include "saved/SpriteFrames.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace saved {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const std::filesystem::path& path)
{
    // A file shorter than eight bytes fails the read and counts as not PNG.
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    if (!in.read(head, sizeof head))
        return false;
    // Bytes are compared unsigned, so a signed char holding a byte above 0x7F still matches its
    // table entry.
    return std::equal(std::begin(head), std::end(head), std::begin(kPngSignature),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// `topDown` must hold width*height bytes, row after row, top row first; each row is copied into
// the bitmap's row counted from the top.
exporter::Bitmap8 ToBitmap(const std::vector<std::uint8_t>& topDown, int width, int height)
{
    exporter::Bitmap8 bitmap(width, height, 0);
    for (int y = 0; y < height; ++y)
        std::copy_n(topDown.begin() + static_cast<std::ptrdiff_t>(y) * width, width, bitmap.RowFromTop(y));
    return bitmap;
}

void PutTransparentColour(std::vector<std::uint8_t>& frame, std::uint16_t colour)
{
    // A buffer too short to hold a frame header is left as it is.
    if (frame.size() >= exporter::kSprite2FrameHeaderSize) {
        // The colour is stored low byte first, in bytes 10 and 11 of the header.
        frame[10] = static_cast<std::uint8_t>(colour);
        frame[11] = static_cast<std::uint8_t>(colour >> 8);
    }
}

}  // namespace

std::string FrameFileName(std::size_t k)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame_%02zu.png", k);
    return name;
}

std::optional<std::vector<std::uint8_t>> EncodeLikeSave(const exporter::DecodedSprite2Frame& frame)
{
    // A frame with no width or no height has no pixels to encode, so it becomes the fixed empty
    // frame.
    if (frame.width == 0 || frame.height == 0)
        return exporter::EmptySprite2Frame();
    // Sizes are narrowed to int16 for Rect16 below, so anything above 0x7FFF would wrap and is
    // refused instead.
    if (frame.width > 0x7FFF || frame.height > 0x7FFF)
        return std::nullopt;
    const exporter::Bitmap8 colour = ToBitmap(frame.colour, frame.width, frame.height);
    const exporter::Bitmap8 depth = ToBitmap(frame.depth, frame.width, frame.height);
    // The same whole-frame rectangle is given to the encoder twice, so the frame is encoded as one
    // block covering every pixel.
    const exporter::Rect16 whole{0, 0, static_cast<std::int16_t>(frame.height), static_cast<std::int16_t>(frame.width)};
    auto encoded = exporter::EncodeSprite2Frame(colour.View(), depth.View(), whole, whole);
    // The encoder takes the transparent colour from the top-left pixel; a retouched top-left
    // pixel must not change it.
    if (encoded)
        PutTransparentColour(*encoded, frame.transparentColour);
    return encoded;
}

foundation::Refusable<exporter::DecodedSprite2> DecodeSavedLayout(std::span<const std::uint8_t> payload)
{
    using Result = foundation::Refusable<exporter::DecodedSprite2>;
    constexpr const char* kUnknown = "The sprite is laid out in a way Pictoria does not know; it cannot be retouched.";
    // Decoding alone is not enough: a payload the decoder accepts can still be laid out
    // differently from the save.
    foundation::Refusable<exporter::DecodedSprite2> sprite = exporter::DecodeSprite2(payload);
    if (!sprite)
        return Result::Refuse(sprite.Reason());
    std::vector<std::vector<std::uint8_t>> frames;
    for (size_t k = 0; k < sprite->FrameCount(); ++k) {
        const exporter::DecodedSprite2Frame* frame = sprite->Frame(k);
        // A frame the decoder cannot hand out, or one too large to encode, means the layout cannot
        // be rebuilt.
        if (!frame)
            return Result::Refuse(kUnknown);
        std::optional<std::vector<std::uint8_t>> encoded = EncodeLikeSave(*frame);
        if (!encoded)
            return Result::Refuse(kUnknown);
        frames.push_back(std::move(*encoded));
    }
    // Version, flags, offsets, filler and the order of the frames all show in the bytes.
    const std::vector<std::uint8_t> rebuilt = exporter::BuildSprite2Payload(sprite->header.paletteId, frames);
    // Even one differing byte (another version, other flags, offsets or frame order) refuses the
    // sprite. That way a later RetouchedSprite, which rebuilds from scratch, changes nothing but
    // the colours.
    if (!std::equal(rebuilt.begin(), rebuilt.end(), payload.begin(), payload.end()))
        return Result::Refuse(kUnknown);
    return sprite;
}

std::uint8_t NearestColour(std::span<const Colour> palette, Colour rgb, std::uint8_t kept)
{
    // An exact match at `kept` wins before any search. With black at indices 3 and 9 and kept 9,
    // the result stays 9, where the search would give 3.
    if (kept < palette.size() && palette[kept] == rgb)
        return kept;
    int best = -1;
    int bestDistance = 0;
    // Only the first 256 entries are searched, because the result must fit a byte.
    for (size_t i = 0; i < palette.size() && i < 256; ++i) {
        int distance = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = int(palette[i][c]) - int(rgb[c]);
            distance += d * d;
        }
        // Strict less-than keeps the first of equal distances. With palette (0,0,0),(10,10,10) and
        // rgb (4,4,4), the distances are 48 and 108, so index 0 is chosen.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    // An empty palette leaves best at -1, and `kept` is returned unchanged.
    return best < 0 ? kept : static_cast<std::uint8_t>(best);
}

foundation::Done WriteFramePictures(const exporter::DecodedSprite2Frame& frame, std::span<const Colour> palette,
                                    const std::string& folder, std::size_t k)
{
    QImage colour(frame.width, frame.height, QImage::Format_ARGB32);
    QImage depth(frame.width, frame.height, QImage::Format_Grayscale8);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const size_t at = size_t(y) * size_t(frame.width) + size_t(x);
            const std::uint8_t index = frame.colour[at];
            // An index past the palette's end is shown as black.
            const Colour rgb = index < palette.size() ? palette[index] : Colour{0, 0, 0};
            // Drawn-ness comes from the depth buffer and not from the colour index; an undrawn
            // pixel becomes fully transparent in the colour picture.
            const bool drawn = frame.depth[at] != exporter::kTransparentDepth;
            colour.setPixel(x, y, drawn ? qRgb(rgb[0], rgb[1], rgb[2]) : qRgba(0, 0, 0, 0));
            depth.scanLine(y)[x] = frame.depth[at];
        }
    }
    const std::filesystem::path base = std::filesystem::path(folder) / FrameFileName(k);
    std::filesystem::path depthPath = base;
    // replace_extension() drops ".png" and concat adds the suffix: for k = 7, frame_07.png gives
    // frame_07_depth.png.
    depthPath.replace_extension().concat("_depth.png");
    if (!colour.save(QString::fromStdString(base.string()), "PNG")
        || !depth.save(QString::fromStdString(depthPath.string()), "PNG"))
        return foundation::Done::Refuse("The picture " + base.string() + " could not be written.");
    return {};
}

foundation::Done WriteSpriteFrames(std::span<const std::uint8_t> payload, std::span<const Colour> palette,
                                   const std::string& folder)
{
    foundation::Refusable<exporter::DecodedSprite2> sprite = exporter::DecodeSprite2(payload);
    if (!sprite)
        return foundation::Done::Refuse(sprite.Reason());
    std::error_code error;
    // Making the folder is no error when it already exists.
    std::filesystem::create_directories(folder, error);
    if (error)
        return foundation::Done::Refuse("The folder " + folder + " could not be made.");
    for (size_t k = 0; k < sprite->FrameCount(); ++k) {
        const exporter::DecodedSprite2Frame* frame = sprite->Frame(k);
        // Frames with no pixels are skipped, as are frames that share their data with an earlier
        // frame. A shared frame's pictures are written once, under the index of the first frame
        // that shares them.
        if (!frame || frame->width == 0 || frame->height == 0 || sprite->FirstSharing(k) != k)
            continue;
        // The first picture that cannot be written stops the loop; pictures already written stay
        // in the folder.
        if (foundation::Done written = WriteFramePictures(*frame, palette, folder, k); !written)
            return written;
    }
    return {};
}

foundation::Refusable<std::vector<std::uint8_t>> RetouchedSprite(std::span<const std::uint8_t> payload,
                                                                 std::span<const Colour> palette,
                                                                 const std::string& folder, std::size_t* approximated)
{
    using Result = foundation::Refusable<std::vector<std::uint8_t>>;
    foundation::Refusable<exporter::DecodedSprite2> sprite = DecodeSavedLayout(payload);
    if (!sprite)
        return Result::Refuse(sprite.Reason());
    if (palette.empty())
        return Result::Refuse("The object has no palette for its sprite.");
    std::vector<std::vector<std::uint8_t>> frames;
    for (size_t k = 0; k < sprite->FrameCount(); ++k) {
        // DecodeSavedLayout has already refused any null frame, so this copy is the frame that
        // will be retouched in place.
        exporter::DecodedSprite2Frame frame = *sprite->Frame(k);
        // Frames with no pixels read no picture and go straight to re-encoding as the empty frame.
        if (frame.width > 0 && frame.height > 0) {
            const std::filesystem::path picture = std::filesystem::path(folder) / FrameFileName(k);
            const std::string name = FrameFileName(k);
            std::error_code error;
            if (!std::filesystem::is_regular_file(picture, error))
                return Result::Refuse("The picture " + name + " is missing.");
            if (!IsPng(picture))
                return Result::Refuse("The picture " + name + " is not a PNG picture.");
            // The size is checked from the header, before a picture of any size is decoded.
            QImageReader reader(QString::fromStdString(picture.string()), "PNG");
            const QSize size = reader.size();
            if (!size.isValid())
                return Result::Refuse("The picture " + name + " could not be read.");
            // A picture of another size is refused before it is decoded; pixels are matched by
            // position, so the sizes must agree exactly.
            if (size.width() != frame.width || size.height() != frame.height)
                return Result::Refuse("The picture " + name + " is " + std::to_string(size.width()) + " by "
                                      + std::to_string(size.height()) + " pixels; the frame is "
                                      + std::to_string(frame.width) + " by " + std::to_string(frame.height) + ".");
            QImage image = reader.read();
            // A decoded size that differs from the header's size is also refused, so the loops
            // below never read past a scan line.
            if (image.isNull() || image.size() != size)
                return Result::Refuse("The picture " + name + " could not be read.");
            // Converting to ARGB32 gives every picture, whatever its PNG colour type, one 32-bit
            // QRgb per pixel, which the row pointer below relies on.
            image = image.convertToFormat(QImage::Format_ARGB32);
            // Lookups are cached by picture colour and original index. The original index is part
            // of the key because NearestColour's answer depends on `kept` when the palette repeats
            // a colour.
            std::map<std::pair<QRgb, std::uint8_t>, std::uint8_t> nearest;
            for (int y = 0; y < frame.height; ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < frame.width; ++x) {
                    const size_t at = size_t(y) * size_t(frame.width) + size_t(x);
                    // Undrawn pixels stay undrawn, whatever the picture holds there.
                    if (frame.depth[at] == exporter::kTransparentDepth)
                        continue;
                    // Alpha is forced opaque, so a semi-transparent pixel keys and matches by its
                    // colour alone.
                    const QRgb pixel = row[x] | 0xFF000000u;
                    const auto key = std::make_pair(pixel, frame.colour[at]);
                    auto found = nearest.find(key);
                    if (found == nearest.end()) {
                        const Colour rgb{static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
                                         static_cast<std::uint8_t>(qBlue(pixel))};
                        found = nearest.emplace(key, NearestColour(palette, rgb, frame.colour[at])).first;
                    }
                    frame.colour[at] = found->second;
                    // A pixel counts as approximated only when the chosen palette colour differs
                    // from the picture's colour; exact matches, cached or not, are not counted.
                    if (approximated && found->second < palette.size()
                        && palette[found->second] != Colour{static_cast<std::uint8_t>(qRed(pixel)),
                                                            static_cast<std::uint8_t>(qGreen(pixel)),
                                                            static_cast<std::uint8_t>(qBlue(pixel))})
                        ++*approximated;
                }
            }
        }
        std::optional<std::vector<std::uint8_t>> encoded = EncodeLikeSave(frame);
        if (!encoded)
            return Result::Refuse("A frame could not be encoded.");
        frames.push_back(std::move(*encoded));
    }
    // The rebuilt payload keeps the original palette id and puts the frames in their original
    // order, as DecodeSavedLayout has shown that it reproduces the original layout.
    return exporter::BuildSprite2Payload(sprite->header.paletteId, frames);
}

}  // namespace saved
