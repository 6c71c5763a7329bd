#pragma once

#include "foundation/ByteSource.h"
#include "foundation/PictureLimits.h"
#include "picture/PictureResult.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The picture formats the loader takes, one row each: how the format is named, which file
// names it goes by, how its first bytes look and how it is decoded. The file dialog's
// filter, the messages and the command line's list are made from this one table, so a new
// format is one row and one decoder.

namespace picture {

// A decoded picture: upright, opaque, 32 bits a pixel (QImage::Format_RGB32), top row first.
struct Picture {
    Picture(QImage decoded = {}, int turned = 1, QSize size = {}, QSize working = {})
        : image(std::move(decoded))
        , orientation(turned)
        , fileSize(size)
        , workingSize(working)
    {
    }

    QImage image;
    int orientation = 1;  // the orientation tag that was applied to make it upright
    QSize fileSize;       // the picture's own size, upright; larger than the image's when decoded small
    // The size a decode for `pixelsWanted` alone gives, upright: a painting is laid out at this
    // size, so one decoded smaller still for a painting alone keeps the wizard's layout.
    // Empty: the image's own size.
    QSize workingSize;
};

// What the later steps can use of a picture: the largest texture (1024 by 1024, larger
// than the crop element's 593 by 385) twice over. A decoder that can decode small takes
// the smallest size that still has this many pixels, so the painting looks the same as
// one made from the whole picture.
inline constexpr int64_t kWorkingPicturePixels = 2 * 1024 * 1024;

// How far one decode of a format may go. A picture past either limit is refused before its
// memory is touched, and the message says which limit it passed.
struct PictureRule {
    int64_t largestPixels = foundation::kMaxPicturePixels;  // the largest picture decoded
    int64_t decodeBytes = 256 << 20;  // what one decode may hold besides the working picture
    // Made smaller while it is decoded, to the least size still this large.
    int64_t workingPixels = kWorkingPicturePixels;
};

// Hears how far a decode is: `done` of `total`, growing. Decoders that cannot tell stay silent.
using DecodeProgress = std::function<void(int32_t done, int32_t total)>;

// What a decoder is given.
struct PictureFile {
    std::string path;
    // The whole file; of a format read as it is decoded, its first bytes (of a JPEG, what
    // comes before its first scan).
    std::span<const uint8_t> bytes;
    // The JPEG codec library to bind: a path, or empty for "pixlode" from the current
    // folder (the program folder, made current by the caller).
    std::string codecLibrary;
    // At least this many pixels where the decoder can decode small; 0: the full size.
    int64_t pixelsWanted = kWorkingPicturePixels;
    // Where set, all a painting needs: a JPEG is decoded at the smallest scale still this wide
    // and this tall (upright), below the size pixelsWanted gives.
    QSize leastSize;
    DecodeProgress progress;
    PictureRule rule = {};  // the format's
    // The whole file, for the decoders that read it a piece at a time (streamed formats).
    const foundation::ByteSource* whole = nullptr;
};

struct PictureFormat {
    std::string_view name;                         // as messages name it ("JPEG")
    std::string_view logLine;                      // what the run log says when one is loaded
    std::span<const std::string_view> extensions;  // lower case, without the dot
    bool (*sniff)(std::span<const uint8_t> head);
    PictureResult<Picture> (*decode)(const PictureFile& file);
    PictureRule rule;
    // Its decoder reads the file as it goes: only the first bytes are held beforehand.
    bool streamed = false;
};

std::span<const PictureFormat> PictureFormats();

// By the file name's extension, without regard to case; null for none of them.
const PictureFormat* FormatOfName(std::string_view fileName);
// By the file's first bytes; null for none of them.
const PictureFormat* FormatOfContent(std::span<const uint8_t> bytes);

// "Painting Files (*.bmp, *.jpg, ...)| *.bmp; *.jpg; ...||", every extension of every format.
std::string PictureFilter();
// "BMP, JPEG, PNG, WebP, TIFF, HEIC or AVIF": every name, in the table's order.
std::string FormatNames();

// The reason in plain words, one sentence.
std::string ProblemText(PictureProblem problem);
// The refusal's own sentence, or its problem's.
std::string ProblemText(const PictureRefusal& refusal);

// A picture past its format's pixel limit: "The picture is 65500 × 65500 pixels; Pictoria
// opens pictures up to 100 megapixels."
PictureRefusal TooManyPixels(int64_t width, int64_t height, const PictureRule& rule);
// A picture whose decode would hold `bytes` besides the working picture, past the rule;
// `because` says why it needs them ("it is stored progressively").
PictureRefusal TooMuchMemory(int64_t width, int64_t height, int64_t bytes, std::string_view because,
                             const PictureRule& rule);

// A picture file's bytes and the format they are in: the one its first bytes show, or
// when they show none, the one its name says (whose decoder then says what is wrong). The
// file stays open, for the decoders that read it as they go; of those only the first bytes
// are held (of a JPEG its header segments: the codec reads the picture itself).
struct PictureSource {
    std::string path;
    std::vector<uint8_t> bytes;
    foundation::FileBytes file;
    const PictureFormat* format = nullptr;
};
PictureResult<PictureSource> ReadPictureFile(const std::string& path);

PictureResult<Picture> DecodePicture(const PictureSource& source, const std::string& codecLibrary = {},
                                     int64_t pixelsWanted = kWorkingPicturePixels, const DecodeProgress& progress = {},
                                     QSize leastSize = {});

// Both: reads and decodes a picture file of any format of the table.
PictureResult<Picture> LoadPictureFile(const std::string& path, const std::string& codecLibrary = {},
                                       int64_t pixelsWanted = kWorkingPicturePixels, QSize leastSize = {});

// The JPEG decoding scale (1, 2, 4 or 8) for a width by height picture: the largest whose
// result still has `pixelsWanted` pixels, larger still where that result would pass
// foundation::kMaxPicturePixels.
int JpegScaleFor(int64_t width, int64_t height, int64_t pixelsWanted);
// Larger still than `scale`, the largest that keeps the picture at least `least` large.
int JpegScaleKeeping(int64_t width, int64_t height, int scale, QSize least);

}  // namespace picture
