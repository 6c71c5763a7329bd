// pictoria-cli sprite FILE ID OUTDIR: every frame of the object file's SPR2 resource ID as
// a PNG through the file's palette (undrawn pixels transparent), and its depth as grey.

#include "Arguments.h"
#include "Commands.h"
#include "ObjectFile.h"

#include "export/core/Sprite2.h"
#include "iff/MemoryHandle.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace cli {

namespace {

// 256 colours; entries the palette does not hold stay black.
std::array<QRgb, 256> PaletteOrBlack(iff::iResFile& file, std::uint32_t paletteId)
{
    if (auto colours = cli::ReadPalette(file, paletteId))
        return *colours;
    std::fprintf(stderr, "pictoria-cli sprite: no PALT %u, colours shown black\n", paletteId);
    std::array<QRgb, 256> black;
    black.fill(qRgb(0, 0, 0));
    return black;
}

bool SaveFrame(const exporter::DecodedSprite2Frame& frame, const std::array<QRgb, 256>& palette, const QString& base)
{
    QImage colour(frame.width, frame.height, QImage::Format_ARGB32);
    QImage depth(frame.width, frame.height, QImage::Format_Grayscale8);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            std::size_t at = std::size_t(y) * frame.width + x;
            bool drawn = frame.depth[at] != exporter::kTransparentDepth;
            colour.setPixel(x, y, drawn ? palette[frame.colour[at]] : qRgba(0, 0, 0, 0));
            depth.scanLine(y)[x] = frame.depth[at];
        }
    }
    return colour.save(base + ".png", "PNG") && depth.save(base + "_depth.png", "PNG");
}

}  // namespace

int RunSprite(int argc, char** argv)
{
    const CommandLine line{"sprite",
                           {"FILE ID OUTDIR"},
                           "Decodes the SPR2 sprite ID of the object in FILE (IFF 2.x or 1.0) and writes every frame "
                           "into the folder OUTDIR, which is made if needed: OUTDIR/frame_NN.png through the palette "
                           "the sprite names, undrawn pixels transparent, and OUTDIR/frame_NN_depth.png, the depth "
                           "bytes as grey. One line per frame tells its size, offset and transparent colour.",
                           {},
                           3,
                           3};
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    const std::string& path = arguments.operands[0];
    const std::optional<long long> parsedId = ParseInteger(arguments.operands[1], kLowestId, kHighestId);
    if (!parsedId)
        return Refuse(line, NotAWholeNumber("ID", kLowestId, kHighestId, arguments.operands[1]));
    const long id = static_cast<long>(*parsedId);
    const std::string& outFolder = arguments.operands[2];
    std::unique_ptr<iff::iResFile> file = OpenObject(line.name, path, true);
    if (!file)
        return 1;
    iff::Handle handle = file->GetResource(kTypeSprite2, static_cast<std::int16_t>(id));
    if (!handle) {
        std::fprintf(stderr, "pictoria-cli sprite: no SPR2 %ld in %s (error %d)\n", id, path.c_str(), file->GetError());
        file->Close();
        return 1;
    }
    std::vector<std::uint8_t> payload = cli::TakePayload(*file, handle);
    auto sprite = exporter::DecodeSprite2(payload);
    if (!sprite) {
        std::fprintf(stderr, "pictoria-cli sprite: SPR2 %ld: %s\n", id, sprite.Reason().c_str());
        file->Close();
        return 1;
    }
    const exporter::Sprite2Header& header = sprite->header;
    std::array<QRgb, 256> palette = PaletteOrBlack(*file, header.paletteId);
    file->Close();

    QDir outDir(QString::fromLocal8Bit(outFolder.c_str()));
    if (!outDir.mkpath(".")) {
        std::fprintf(stderr, "pictoria-cli sprite: cannot make folder %s\n", outFolder.c_str());
        return 1;
    }

    std::printf("SPR2 %ld: version %u, %u frames, palette %u\n", id, header.version, header.frameCount,
                header.paletteId);
    int failures = 0;
    for (std::uint32_t k = 0; k < header.frameCount; ++k) {
        const exporter::DecodedSprite2Frame* frame = sprite->Frame(k);
        if (!frame) {
            std::printf("frame %u: malformed\n", k);
            ++failures;
            continue;
        }
        if (frame->width == 0 || frame->height == 0) {
            std::printf("frame %u: empty\n", k);
            continue;
        }
        // Frames that share their bytes are written once.
        const std::size_t first = sprite->FirstSharing(k);
        if (first != k) {
            std::printf("frame %u: the same as frame %zu\n", k, first);
            continue;
        }
        QString base = outDir.filePath(QString("frame_%1").arg(k, 2, 10, QChar('0')));
        if (!SaveFrame(*frame, palette, base)) {
            std::fprintf(stderr, "pictoria-cli sprite: cannot write %s.png\n", qPrintable(base));
            return 1;
        }
        std::printf("frame %u: %d x %d, offset (%d, %d), transparent colour %u -> %s.png\n", k, frame->width,
                    frame->height, frame->xOffset, frame->yOffset, frame->transparentColour, qPrintable(base));
    }
    return failures ? 1 : 0;
}

}  // namespace cli
