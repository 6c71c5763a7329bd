// pictoria-cli sprite FILE ID OUTDIR: every frame of the object file's SPR2 resource ID as
// a PNG through the file's palette (undrawn pixels transparent), and its depth as grey.

#include "Command.h"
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

namespace {
namespace sprite_command {

constexpr std::uint32_t kTypeSprite2 = foundation::TypeCode("SPR2");

// 256 colours; entries the palette does not hold stay black.
std::array<QRgb, 256> ReadPalette(iff::iResFile& file, std::uint32_t paletteId)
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

int RunSprite(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: pictoria-cli sprite FILE ID OUTDIR\n");
        return 2;
    }
    char* end = nullptr;
    long id = std::strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || id < -32768 || id > 32767) {
        std::fprintf(stderr, "pictoria-cli sprite: ID must be a number from -32768 to 32767\n");
        return 2;
    }
    std::unique_ptr<iff::iResFile> file = cli::OpenObjectFile(argv[1]);
    if (!file) {
        std::fprintf(stderr, "pictoria-cli sprite: cannot open %s as an object file\n", argv[1]);
        return 1;
    }
    iff::Handle handle = file->GetResource(kTypeSprite2, static_cast<std::int16_t>(id));
    if (!handle) {
        std::fprintf(stderr, "pictoria-cli sprite: no SPR2 %ld in %s (error %d)\n", id, argv[1], file->GetError());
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
    std::array<QRgb, 256> palette = ReadPalette(*file, header.paletteId);
    file->Close();

    QDir outDir(QString::fromLocal8Bit(argv[3]));
    if (!outDir.mkpath(".")) {
        std::fprintf(stderr, "pictoria-cli sprite: cannot make folder %s\n", argv[3]);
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

const cli::CommandRegistrar
    registrar({"sprite",
               "sprite FILE ID OUTDIR   write each frame of SPR2 ID as OUTDIR/frame_NN.png (through the\n"
               "                        file's palette) and frame_NN_depth.png (depth bytes as grey)",
               RunSprite,
               "Decodes the SPR2 sprite ID of the object file FILE (IFF 2.x or 1.0) and writes every frame\n"
               "into the folder OUTDIR, which is made if needed: the colours through the palette the\n"
               "sprite names, undrawn pixels transparent, and the depth bytes as a grey picture. One line\n"
               "per frame tells its size, offset and transparent colour. No options."});

}  // namespace sprite_command
}  // namespace
