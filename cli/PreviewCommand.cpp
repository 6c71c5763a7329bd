// pictoria-cli preview OBJECT.iff OUT.png: every frame of the object's sprite as the game
// shows it, drawn through the file's palette over a neutral wall with its depth as grey
// beside it; the twelve frames of a painting as four directions by three zooms.

#include "Command.h"
#include "ObjectFile.h"

#include "export/core/Sprite2.h"
#include "export/core/Sprite2Sheet.h"
#include "iff/MemoryHandle.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace preview_command {

constexpr std::uint32_t kTypeSprite2 = foundation::TypeCode("SPR2");

struct Sprite {
    std::int16_t id = 0;
    exporter::DecodedSprite2 decoded;
    std::array<QRgb, 256> palette{};
    bool hasPalette = false;
};

std::optional<Sprite> ReadSprite(iff::iResFile& file, std::string& problem)
{
    iff::Handle handle = file.GetIndResource(kTypeSprite2, 1);
    if (!handle) {
        problem = "the file holds no SPR2 sprite";
        return std::nullopt;
    }
    Sprite sprite;
    file.GetResId(handle, sprite.id);
    std::vector<std::uint8_t> payload = cli::TakePayload(file, handle);
    auto decoded = exporter::DecodeSprite2(payload);
    if (!decoded) {
        problem = decoded.Reason();
        return std::nullopt;
    }
    sprite.decoded = std::move(*decoded);
    sprite.palette.fill(qRgb(0, 0, 0));
    if (auto palette = cli::ReadPalette(file, sprite.decoded.header.paletteId)) {
        sprite.palette = *palette;
        sprite.hasPalette = true;
    }
    return sprite;
}

// The sheet's pixels are made by the export's own code; only the text is drawn here.
void DrawLabels(QImage& image, const exporter::Sprite2Sheet& sheet, const Sprite& sprite)
{
    QPainter painter(&image);
    painter.setPen(Qt::white);
    const auto draw = [&](const exporter::SheetLabel& label, const QString& text) {
        painter.drawText(label.x, label.y, label.width, label.height, Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    draw(sheet.title, QString("SPR2 %1: %2 frames%3 — colour over a wall, depth as grey")
                          .arg(sprite.id)
                          .arg(sprite.decoded.FrameCount())
                          .arg(sprite.hasPalette ? "" : ", no palette (black)"));
    for (const exporter::SheetLabel& label : sheet.labels)
        draw(label, QString::fromStdString(label.text));
}

int RunPreview(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pictoria-cli preview OBJECT.iff OUT.png\n");
        return 2;
    }
    std::unique_ptr<iff::iResFile> file = cli::OpenObjectFile(argv[1]);
    if (!file) {
        std::fprintf(stderr, "pictoria-cli preview: cannot open %s as an object file\n", argv[1]);
        return 1;
    }
    std::string problem;
    std::optional<Sprite> sprite = ReadSprite(*file, problem);
    file->Close();
    if (!sprite) {
        std::fprintf(stderr, "pictoria-cli preview: %s: %s\n", argv[1], problem.c_str());
        return 1;
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "pictoria-cli";
    static char* qtArgv[] = {name, nullptr};
    QGuiApplication application(qtArgc, qtArgv);
    auto sheet = exporter::ComposeSprite2Sheet(sprite->decoded, sprite->palette);
    if (!sheet) {
        std::fprintf(stderr, "pictoria-cli preview: %s: %s\n", argv[1], sheet.Reason().c_str());
        return 1;
    }
    QImage image(reinterpret_cast<uchar*>(sheet->pixels.data()), sheet->width, sheet->height,
                 static_cast<qsizetype>(sheet->width) * 4, QImage::Format_RGB32);
    DrawLabels(image, *sheet, *sprite);
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "pictoria-cli preview: cannot write %s\n", argv[2]);
        return 1;
    }
    const size_t malformed = sprite->decoded.MalformedCount();
    std::printf("SPR2 %d: %zu frames%s -> %s\n", sprite->id, sprite->decoded.FrameCount(),
                malformed ? " (some malformed)" : "", argv[2]);
    return malformed ? 1 : 0;
}

const cli::CommandRegistrar
    kRegistrar({"preview",
                "  preview OBJECT.iff OUT.png\n"
                "                          every frame of the object's sprite over a wall, depth beside it",
                RunPreview});

}  // namespace preview_command
}  // namespace
