// pictoria-cli preview OBJECT.iff OUT.png: every frame of the object's sprite as the game
// shows it, drawn through the file's palette over a neutral wall with its depth as grey
// beside it; the twelve frames of a painting as four directions by three zooms.

#include "Arguments.h"
#include "Commands.h"
#include "ObjectFile.h"

#include "export/core/Sprite2.h"
#include "export/core/Sprite2Sheet.h"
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

// The sheet's pixels are made by the export's own code; only the text is drawn here.
void DrawLabels(QImage& image, const exporter::Sprite2Sheet& sheet, const ObjectSprite& sprite)
{
    QPainter painter(&image);
    painter.setPen(Qt::white);
    const auto draw = [&](const exporter::SheetLabel& label, const QString& text) {
        painter.drawText(label.x, label.y, label.width, label.height, Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    draw(sheet.title,
         QString("SPR2 %1: %2 frames%3 — colour over a wall, depth as grey")
             .arg(sprite.id)
             .arg(sprite.decoded.FrameCount())
             .arg(sprite.hasPalette ? "" : ", no palette (black)"));
    for (const exporter::SheetLabel& label : sheet.labels)
        draw(label, QString::fromStdString(label.text));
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
    foundation::Refusable<ObjectSprite> sprite = ReadObjectSprite(*file, std::nullopt);
    file->Close();
    if (!sprite)
        return Fail(line.name, object + ": " + sprite.Reason());

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "pictoria-cli";
    static char* qtArgv[] = {name, nullptr};
    QGuiApplication application(qtArgc, qtArgv);
    auto sheet = exporter::ComposeSprite2Sheet(sprite->decoded, sprite->Rgb());
    if (!sheet) {
        std::fprintf(stderr, "pictoria-cli preview: %s: %s\n", object.c_str(), sheet.Reason().c_str());
        return 1;
    }
    QImage image(reinterpret_cast<uchar*>(sheet->pixels.data()), sheet->width, sheet->height,
                 static_cast<qsizetype>(sheet->width) * 4, QImage::Format_RGB32);
    DrawLabels(image, *sheet, *sprite);
    if (!image.save(QString::fromLocal8Bit(out.c_str()), "PNG")) {
        std::fprintf(stderr, "pictoria-cli preview: cannot write %s\n", out.c_str());
        return 1;
    }
    const size_t malformed = sprite->decoded.MalformedCount();
    std::printf("SPR2 %d: %zu frames%s -> %s\n", sprite->id, sprite->decoded.FrameCount(),
                malformed ? " (some malformed)" : "", out.c_str());
    return malformed ? 1 : 0;
}

}  // namespace cli
