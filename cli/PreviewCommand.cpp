// pictoria-cli preview OBJECT.iff OUT.png: every frame of the object's sprite as the game
// shows it, drawn through the file's palette over a neutral wall with its depth as grey
// beside it; the twelve frames of a painting as four directions by three zooms.

#include "Arguments.h"
#include "Commands.h"
#include "ObjectFile.h"

#include "saved/ViewSheet.h"
#include "iff/ResFile.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cli {

namespace {

// The picture format OUT's name ends with, as Qt writes it; the reason it cannot be, else.
foundation::Refusable<QByteArray> FormatOf(const std::string& out)
{
    using Result = foundation::Refusable<QByteArray>;
    // A name that is an existing folder is refused before its ending is looked at, with a
    // suggested file inside it.
    const QFileInfo info(QString::fromLocal8Bit(out.c_str()));
    if (info.isDir())
        return Result::Refuse(out + " is a folder; give the picture's file name, such as " + out + "/preview.png");
    // The ending is compared in lower case, so OUT.PNG and out.png both give "png".
    const QByteArray suffix = info.suffix().toLower().toLatin1();
    const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    if (!suffix.isEmpty() && formats.contains(suffix))
        return suffix;
    QByteArray known;
    // The refusal suggests only those of the five common endings that this Qt build can write,
    // such as ".png, .jpg".
    for (const char* common : {"png", "jpg", "bmp", "webp", "tiff"})
        if (formats.contains(common))
            known += (known.isEmpty() ? "." : ", .") + QByteArray(common);
    return Result::Refuse(out + ": the name " + (suffix.isEmpty() ? "has no ending" : "ends in ." + suffix.toStdString())
                          + ", which names no picture format; end it in " + known.toStdString());
}

// Written whole or not at all; the reason in words when it is not.
foundation::Done WritePicture(const QImage& image, const std::string& out, const QByteArray& format)
{
    const QString path = QString::fromLocal8Bit(out.c_str());
    // Checked first, so a missing folder is named plainly instead of through the save file's
    // error.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        return foundation::Done::Refuse("the folder " + QFileInfo(path).path().toStdString() + " does not exist");
    // QSaveFile writes into a temporary file and replaces OUT only on commit, so a failed write
    // leaves any earlier OUT untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return foundation::Done::Refuse(file.errorString().toStdString());
    QImageWriter writer(&file, format);
    if (!writer.write(image)) {
        file.cancelWriting();
        return foundation::Done::Refuse(writer.errorString().toStdString());
    }
    if (!file.commit())
        return foundation::Done::Refuse(file.errorString().toStdString());
    return {};
}

}  // namespace

int RunPreview(int argc, char** argv)
{
    const CommandLine line{"preview",
                           {"OBJECT.iff OUT.png"},
                           "Draws every frame of the object's sprite as the game shows it, through the object's "
                           "palette over a neutral wall, with its depth as grey beside it, into the picture OUT.png: "
                           "the twelve frames of a painting as four directions by three zooms. The picture is "
                           "written in the format its name ends with (.png, .jpg, .bmp...); another ending is "
                           "refused.",
                           {},
                           2,
                           2};
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    const std::string& object = arguments.operands[0];
    const std::string& out = arguments.operands[1];
    // Lets the command run without a display: the offscreen platform is chosen unless the caller
    // named one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to argc and argv for the application's lifetime; statics keep them
    // valid.
    static int qtArgc = 1;
    static char name[] = "pictoria-cli";
    static char* qtArgv[] = {name, nullptr};
    QGuiApplication application(qtArgc, qtArgv);
    // The output name is checked before the object is opened, so a bad ending fails without
    // reading anything.
    const foundation::Refusable<QByteArray> format = FormatOf(out);
    if (!format)
        return Fail(line.name, format.Reason());
    std::unique_ptr<iff::iResFile> file = OpenObject(line.name, object, true);
    if (!file)
        return 1;
    // std::nullopt in place of an id, where the sprite command names one.
    foundation::Refusable<ObjectSprite> sprite = ReadObjectSprite(*file, std::nullopt);
    // The file is closed once the sprite is read; drawing works from the ObjectSprite alone.
    file->Close();
    if (!sprite)
        return Fail(line.name, object + ": " + sprite.Reason());

    const foundation::Refusable<QImage> image = saved::DrawViewSheet(*sprite);
    if (!image)
        return Fail(line.name, object + ": " + image.Reason());
    if (const foundation::Done written = WritePicture(*image, out, *format); !written)
        return Fail(line.name, out + ": cannot write the picture: " + written.Reason());
    // A sheet with malformed frames is still written, but the exit status is then 1.
    const size_t malformed = sprite->decoded.MalformedCount();
    std::printf("SPR2 %d: %zu frames%s -> %s\n", sprite->id, sprite->decoded.FrameCount(),
                malformed ? " (some malformed)" : "", out.c_str());
    return malformed ? 1 : 0;
}

}  // namespace cli
