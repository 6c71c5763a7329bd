#include "picture/PictureFormat.h"

#include "foundation/PictureLimits.h"
#include "picture/PictureDecoders.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace picture {

namespace {

constexpr std::string_view kBmpNames[] = {"bmp"};
// .jpeg and .jpe are the same JPEG pictures as .jpg.
constexpr std::string_view kJpegNames[] = {"jpg", "jpeg", "jpe"};
constexpr std::string_view kPngNames[] = {"png"};
constexpr std::string_view kWebPNames[] = {"webp"};
constexpr std::string_view kTiffNames[] = {"tif", "tiff"};
constexpr std::string_view kHeicNames[] = {"heic", "heif"};
constexpr std::string_view kAvifNames[] = {"avif"};

constexpr int64_t kMegabyte = 1024 * 1024;

// Decoded a row or a band at a time into the working size: a row, a band of tiles or
// strips, and the sums of a row of blocks. An interlaced PNG keeps the sums of every row
// of blocks, its rows coming in seven passes.
constexpr PictureRule kRowsRule{foundation::kMaxPicturePixels, 64 * kMegabyte, kWorkingPicturePixels};
// Decoded small in the DCT, so a picture far past the others' limit still costs little;
// but a progressive one keeps every coefficient of the whole picture until its last scan.
constexpr PictureRule kJpegRule{foundation::kMaxJpegPixels, 256 * kMegabyte, kWorkingPicturePixels};
// Lossy pictures are decoded and scaled row by row; a lossless one (or the transparency of
// a lossy one) is unpacked whole first, four bytes a pixel (one for the transparency).
constexpr PictureRule kWebPRule{foundation::kMaxPicturePixels, 256 * kMegabyte, kWorkingPicturePixels};
// libheif decodes the whole picture, then it is turned into colours.
constexpr PictureRule kHeifRule{foundation::kMaxPicturePixels, foundation::kMaxPicturePixels * 8,
                                kWorkingPicturePixels};

constexpr PictureFormat kFormats[] = {
    {"BMP", "Load Bitmap Image:", kBmpNames, SniffBmp, DecodeBmpPicture, kRowsRule, true},
    {"JPEG", "Load JPEG Image:", kJpegNames, SniffJpeg, DecodeJpegPicture, kJpegRule, true},
    {"PNG", "Load PNG Image:", kPngNames, SniffPng, DecodePngPicture, kRowsRule, true},
    {"WebP", "Load WebP Image:", kWebPNames, SniffWebP, DecodeWebPPicture, kWebPRule},
    {"TIFF", "Load TIFF Image:", kTiffNames, SniffTiff, DecodeTiffPicture, kRowsRule, true},
    {"HEIC", "Load HEIC Image:", kHeicNames, SniffHeic, DecodeThroughHeif, kHeifRule},
    {"AVIF", "Load AVIF Image:", kAvifNames, SniffAvif, DecodeThroughHeif, kHeifRule},
};

// Files beyond this are no pictures anyone brings to a painting; the largest picture the
// loader takes, as an uncompressed bitmap, is 400 MB.
constexpr std::uintmax_t kMaxFileBytes = 1024ull * 1024 * 1024;

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// "*.bmp" for every extension of every format, joined by `separator`.
std::string Patterns(std::string_view separator)
{
    std::string text;
    for (const PictureFormat& format : kFormats)
        for (std::string_view extension : format.extensions)
            text += (text.empty() ? "" : std::string(separator)) + "*." + std::string(extension);
    return text;
}

// The first bytes of a file, read as far as they are needed.
constexpr size_t kHeadBytes = 64 * 1024;

struct FileHead {
    const foundation::FileBytes& file;
    std::vector<uint8_t> bytes;

    // At least `length` bytes read, or the whole file when it is shorter.
    bool Reach(size_t length)
    {
        length = std::min(length, file.size());
        if (length <= bytes.size())
            return true;
        const size_t from = bytes.size(), to = std::min(file.size(), std::max(length, from + kHeadBytes));
        bytes.resize(to);
        if (file.ReadAt(from, std::span(bytes).subspan(from)))
            return true;
        bytes.resize(from);
        return false;
    }
};

// How much of a JPEG comes before its first scan: the segments, its EXIF block among them.
// Whatever is wrong after that is for the codec to find.
size_t JpegHeaderLength(FileHead& head)
{
    size_t at = 2;
    while (head.Reach(at + 4) && at + 4 <= head.bytes.size() && head.bytes[at] == 0xFF) {
        const uint8_t marker = head.bytes[at + 1];
        if (marker == 0xFF) {  // fill bytes before a marker
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            break;
        at += 2 + (size_t(head.bytes[at + 2]) << 8 | head.bytes[at + 3]);
    }
    return std::min(at + 4, head.file.size());
}

}  // namespace

std::span<const PictureFormat> PictureFormats() { return kFormats; }

const PictureFormat* FormatOfName(std::string_view fileName)
{
    const size_t dot = fileName.find_last_of("./");
    if (dot == std::string_view::npos || fileName[dot] != '.')
        return nullptr;
    const std::string extension = Lower(fileName.substr(dot + 1));
    for (const PictureFormat& format : kFormats)
        if (std::find(format.extensions.begin(), format.extensions.end(), extension) != format.extensions.end())
            return &format;
    return nullptr;
}

const PictureFormat* FormatOfContent(std::span<const uint8_t> bytes)
{
    for (const PictureFormat& format : kFormats)
        if (format.sniff(bytes))
            return &format;
    return nullptr;
}

std::string PictureFilter() { return "Painting Files (" + Patterns(", ") + ")| " + Patterns("; ") + "||"; }

std::string FormatNames()
{
    std::string names;
    const size_t count = std::size(kFormats);
    for (size_t i = 0; i < count; ++i)
        names += std::string(i == 0 ? "" : i + 1 == count ? " or " : ", ") + std::string(kFormats[i].name);
    return names;
}

std::string ProblemText(PictureProblem problem)
{
    switch (problem) {
    case PictureProblem::Damaged: return "The file is damaged or incomplete.";
    case PictureProblem::NotAPicture: return "The file is not a " + FormatNames() + " picture.";
    case PictureProblem::NotAFile: return "It is not a file (a folder, a pipe or a device cannot be a picture).";
    case PictureProblem::TooLarge:
        return "The picture is too large: Pictoria opens pictures of up to "
            + std::to_string(foundation::kMaxPicturePixels / 1'000'000) + " megapixels.";
    case PictureProblem::UnreadableKind:
        return "It is a kind of JPEG picture that Pictoria cannot read (CMYK colours, as printing programs save "
               "them). Save it again as an ordinary RGB JPEG or as a BMP file.";
    case PictureProblem::NoCodec:
        return "Pictoria's JPEG reader (libpixlode) is missing from the program folder or would not start.";
    case PictureProblem::NoDecoder:
        return "The decoder for this kind of picture (libheif's HEVC or AV1 plugin) is not installed.";
    case PictureProblem::NotWritten:
        return "Pictoria could not write its working copy of the picture (PCStemp.bmp) in the program folder.";
    }
    return {};
}

std::string ProblemText(const PictureRefusal& refusal)
{
    return refusal.text.empty() ? ProblemText(refusal.problem) : refusal.text;
}

namespace {

std::string PictureSize(int64_t width, int64_t height)
{
    return "The picture is " + std::to_string(width) + " × " + std::to_string(height) + " pixels";
}

std::string Megabytes(int64_t bytes) { return std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB"; }

}  // namespace

PictureRefusal TooManyPixels(int64_t width, int64_t height, const PictureRule& rule)
{
    return {PictureProblem::TooLarge, PictureSize(width, height) + "; Pictoria opens pictures up to "
                + std::to_string(rule.largestPixels / 1'000'000) + " megapixels."};
}

PictureRefusal TooMuchMemory(int64_t width, int64_t height, int64_t bytes, std::string_view because,
                             const PictureRule& rule)
{
    return {PictureProblem::TooLarge, PictureSize(width, height) + " and " + std::string(because)
                + ", so decoding it takes " + Megabytes(bytes) + "; Pictoria lets one picture take up to "
                + Megabytes(rule.decodeBytes) + "."};
}

int JpegScaleFor(int64_t width, int64_t height, int64_t pixelsWanted)
{
    auto pixels = [&](int scale) { return ((width + scale - 1) / scale) * ((height + scale - 1) / scale); };
    int scale = 1;
    if (pixelsWanted > 0)
        while (scale < 8 && pixels(scale * 2) >= pixelsWanted)
            scale *= 2;
    while (scale < 8 && pixels(scale) > foundation::kMaxPicturePixels)
        scale *= 2;
    return scale;
}

int JpegScaleKeeping(int64_t width, int64_t height, int scale, QSize least)
{
    auto keeps = [&](int larger) {
        return (width + larger - 1) / larger >= least.width() && (height + larger - 1) / larger >= least.height();
    };
    if (least.isEmpty())
        return scale;
    while (scale < 8 && keeps(scale * 2))
        scale *= 2;
    return scale;
}

PictureResult<PictureSource> ReadPictureFile(const std::string& path)
{
    // Only plain files: a pipe would hold the read until something writes to it, a device
    // might never end. Asked before opening, and again of what was opened, in case the name
    // was swapped in between (the open itself does not wait, even on a pipe).
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0)
        return PictureProblem::NotAPicture;
    if (!S_ISREG(named.st_mode))
        return PictureProblem::NotAFile;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return PictureProblem::NotAPicture;
    struct stat opened {};
    const bool plain = ::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode);
    foundation::FileBytes file(descriptor, plain ? size_t(opened.st_size) : 0);
    if (!plain)
        return PictureProblem::NotAFile;
    if (uintmax_t(opened.st_size) > kMaxFileBytes)
        return PictureProblem::TooLarge;
    FileHead head{file, {}};
    if (!head.Reach(kHeadBytes))
        return PictureProblem::Damaged;
    // The web is full of pictures whose names say another format than their bytes.
    const PictureFormat* format = FormatOfContent(head.bytes);
    if (!format)
        format = FormatOfName(path);
    if (!format)
        return PictureProblem::NotAPicture;
    // The codec reads a JPEG itself: only its header segments are needed here.
    const size_t wanted = SniffJpeg(head.bytes) ? JpegHeaderLength(head) : format->streamed ? 0 : file.size();
    try {
        if (!head.Reach(wanted))
            return PictureProblem::Damaged;
    } catch (const std::bad_alloc&) {
        return PictureProblem::TooLarge;
    }
    if (wanted > 0)
        head.bytes.resize(wanted);
    return PictureSource{path, std::move(head.bytes), std::move(file), format};
}

PictureResult<Picture> DecodePicture(const PictureSource& source, const std::string& codecLibrary, int64_t pixelsWanted,
                                     const DecodeProgress& progress, QSize leastSize)
{
    if (!source.format)
        return PictureProblem::NotAPicture;
    const PictureFile file{source.path, source.bytes, codecLibrary,        pixelsWanted,
                           leastSize,   progress,     source.format->rule, &source.file};
    return source.format->decode(file);
}

PictureResult<Picture> LoadPictureFile(const std::string& path, const std::string& codecLibrary,
                                       int64_t pixelsWanted, QSize leastSize)
{
    PictureResult<PictureSource> source = ReadPictureFile(path);
    if (!source)
        return source.Reason();
    return DecodePicture(*source, codecLibrary, pixelsWanted, {}, leastSize);
}

}  // namespace picture
