// pictoria-cli preview OBJECT.iff OUT.png: every frame of the object's sprite as the game
// shows it, drawn through the file's palette over a neutral wall with its depth as grey
// beside it; the twelve frames of a painting as four directions by three zooms.

#include "Arguments.h"
#include "Commands.h"
#include "ObjectFile.h"

#include "export/core/Sprite2.h"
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

namespace cli {

namespace {

constexpr int kScale = 2;  // frames are small; every pixel is drawn as 2 by 2
constexpr int kMargin = 12;
constexpr int kLabelHeight = 18;
constexpr int kColumns = 4;  // the four directions of a painting
const QColor kWall(196, 188, 172);
const QColor kBackground(64, 64, 68);

struct Sprite {
    std::int16_t id = 0;
    std::vector<std::optional<exporter::DecodedSprite2Frame>> frames;  // none: malformed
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
    auto header = exporter::ReadSprite2Header(payload);
    if (!header) {
        problem = "the sprite is shorter than its header";
        return std::nullopt;
    }
    for (std::uint32_t k = 0; k < header->frameCount; ++k) {
        auto bytes = exporter::Sprite2FrameBytes(payload, *header, k);
        sprite.frames.push_back(bytes ? exporter::DecodeSprite2Frame(*bytes) : std::nullopt);
    }
    sprite.palette.fill(qRgb(0, 0, 0));
    if (auto palette = cli::ReadPalette(file, header->paletteId)) {
        sprite.palette = *palette;
        sprite.hasPalette = true;
    }
    return sprite;
}

QString Label(const Sprite& sprite, std::size_t k)
{
    const auto& frame = sprite.frames[k];
    QString size = !frame   ? QString("malformed")
        : frame->width == 0 ? QString("empty")
                            : QString("%1x%2").arg(frame->width).arg(frame->height);
    if (sprite.frames.size() == 12)
        return QString("dir %1 zoom %2 · #%3 %4").arg(2 * (k % 4)).arg(3 - k / 4).arg(k).arg(size);
    return QString("#%1 %2").arg(k).arg(size);
}

QImage Compose(const Sprite& sprite)
{
    int cellWidth = 64, cellHeight = 32;
    for (const auto& frame : sprite.frames)
        if (frame) {
            cellWidth = std::max(cellWidth, frame->width * kScale);
            cellHeight = std::max(cellHeight, frame->height * kScale);
        }
    const int pairWidth = 2 * cellWidth + kMargin / 2;
    const int count = static_cast<int>(sprite.frames.size());
    const int rows = (count + kColumns - 1) / kColumns;
    const int width = kMargin + kColumns * (pairWidth + kMargin);
    const int height = kMargin + kLabelHeight + rows * (kLabelHeight + cellHeight + kMargin);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBackground);

    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.drawText(kMargin, kMargin, width - 2 * kMargin, kLabelHeight, Qt::AlignLeft | Qt::AlignVCenter,
                     QString("SPR2 %1: %2 frames%3 — colour over a wall, depth as grey")
                         .arg(sprite.id)
                         .arg(count)
                         .arg(sprite.hasPalette ? "" : ", no palette (black)"));
    for (int k = 0; k < count; ++k) {
        const int x = kMargin + (k % kColumns) * (pairWidth + kMargin);
        const int y = kMargin + kLabelHeight + (k / kColumns) * (kLabelHeight + cellHeight + kMargin);
        painter.setPen(Qt::white);
        painter.drawText(x, y, pairWidth, kLabelHeight, Qt::AlignLeft | Qt::AlignVCenter, Label(sprite, k));
        const QRect colourCell(x, y + kLabelHeight, cellWidth, cellHeight);
        const QRect depthCell(x + cellWidth + kMargin / 2, y + kLabelHeight, cellWidth, cellHeight);
        painter.fillRect(colourCell, kWall);
        painter.fillRect(depthCell, Qt::black);
        const auto& frame = sprite.frames[static_cast<std::size_t>(k)];
        if (!frame)
            continue;
        for (int py = 0; py < frame->height; ++py)
            for (int px = 0; px < frame->width; ++px) {
                const std::size_t at = std::size_t(py) * frame->width + px;
                const std::uint8_t depth = frame->depth[at];
                if (depth == exporter::kTransparentDepth)
                    continue;
                painter.fillRect(colourCell.x() + px * kScale, colourCell.y() + py * kScale, kScale, kScale,
                                 QColor(sprite.palette[frame->colour[at]]));
                painter.fillRect(depthCell.x() + px * kScale, depthCell.y() + py * kScale, kScale, kScale,
                                 QColor(depth, depth, depth));
            }
    }
    return image;
}

}  // namespace

int RunPreview(int argc, char** argv)
{
    const CommandLine line{"preview",
                           {"OBJECT.iff OUT.png"},
                           "Draws every frame of the object's sprite as the game shows it, through the object's "
                           "palette over a neutral wall, with its depth as grey beside it, into the PNG picture "
                           "OUT.png: the twelve frames of a painting as four directions by three zooms.",
                           {},
                           2,
                           2};
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    const std::string& object = arguments.operands[0];
    const std::string& out = arguments.operands[1];
    std::unique_ptr<iff::iResFile> file = OpenObject(line.name, object, true);
    if (!file)
        return 1;
    std::string problem;
    std::optional<Sprite> sprite = ReadSprite(*file, problem);
    file->Close();
    if (!sprite) {
        std::fprintf(stderr, "pictoria-cli preview: %s: %s\n", object.c_str(), problem.c_str());
        return 1;
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "pictoria-cli";
    static char* qtArgv[] = {name, nullptr};
    QGuiApplication application(qtArgc, qtArgv);
    if (!Compose(*sprite).save(QString::fromLocal8Bit(out.c_str()), "PNG")) {
        std::fprintf(stderr, "pictoria-cli preview: cannot write %s\n", out.c_str());
        return 1;
    }
    int malformed = 0;
    for (const auto& frame : sprite->frames)
        malformed += frame ? 0 : 1;
    std::printf("SPR2 %d: %zu frames%s -> %s\n", sprite->id, sprite->frames.size(),
                malformed ? " (some malformed)" : "", out.c_str());
    return malformed ? 1 : 0;
}

}  // namespace cli
