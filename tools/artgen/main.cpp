// artgen: draws the interface artwork and synthesizes the interface sounds into a folder.
//
//   artgen --fonts <dir with ComicNeue-*.otf> --out <dir> [--sheet <png>] [--mocks <dir>]
//   artgen --icons <dir> --icon-name <name> --icon-sizes <n,n,...>
//
// --sheet writes a contact sheet of every picture and --mocks the wizard's screens composed
// from them, for looking at the artwork in place. --icons writes the program icon into an icon
// theme's layout, <dir>/<n>x<n>/apps/<name>.png for each size.

#include "Art.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Lays out every decodable output left to right, wrapping at 1400 pixels, and labels each one with
// its file name. Sound outputs fail to decode as images and are skipped.
QImage ContactSheet(const std::vector<artgen::Output>& outputs)
{
    // labelHeight reserves room under each row for the names, whose baseline sits 13 pixels below
    // the image.
    const int margin = 12, labelHeight = 18, rowWidth = 1400;
    struct Cell {
        QImage image;
        QString name;
        QPoint at;
    };
    std::vector<Cell> cells;
    // rowHeight is the height of the tallest image in the current row. It sets how far down the
    // next row starts.
    int x = margin, y = margin, rowHeight = 0;
    for (const artgen::Output& o : outputs) {
        QImage image = o.image.isNull() ? QImage::fromData(o.bytes) : o.image;
        if (image.isNull())
            continue;
        // A row wraps before a picture that would cross the right edge. A single picture wider
        // than 1400 is still placed, and it overflows.
        if (x + image.width() > rowWidth) {
            x = margin;
            y += rowHeight + labelHeight + margin;
            rowHeight = 0;
        }
        cells.push_back({image, o.fileName, QPoint(x, y)});
        // Each cell takes at least 90 pixels, so the file names under small icons do not run into
        // each other.
        x += std::max(image.width(), 90) + margin;
        rowHeight = std::max(rowHeight, image.height());
    }
    // The height is known only after the layout loop, which is why the cells are placed first and
    // drawn afterwards.
    QImage sheet(rowWidth, y + rowHeight + labelHeight + margin, QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 128));
    QPainter p(&sheet);
    p.setFont(artgen::AppFonts().Regular(12));
    for (const Cell& c : cells) {
        p.drawImage(c.at, c.image);
        p.setPen(Qt::white);
        p.drawText(QPoint(c.at.x(), c.at.y() + c.image.height() + 13), c.name);
    }
    p.end();
    return sheet;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Fails on an open error or on a short write. A partial file can remain on disk.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns 2 for a missing name or size list, 1 at the first size it cannot write, and 0 otherwise.
// Icons written before a failure are left in place.
int WriteIcons(const QString& themeDir, const QString& name, const QString& sizes)
{
    if (name.isEmpty() || sizes.isEmpty()) {
        std::fprintf(stderr, "usage: artgen --icons <dir> --icon-name <name> --icon-sizes <n,n,...>\n");
        return 2;
    }
    for (const QString& text : sizes.split(',')) {
        bool ok = false;
        const int size = text.toInt(&ok);
        // For sizes "16,32" and the folder icons, the paths are icons/16x16/apps/<name>.png and
        // icons/32x32/apps/<name>.png.
        const QString folder = QString("%1/%2x%2/apps").arg(themeDir).arg(size);
        const QString path = QString("%1/%2.png").arg(folder, name);
        // A size that fails to parse or is not positive stops the loop before mkpath runs, so no
        // folder is made for it.
        if (!ok || size <= 0 || !QDir().mkpath(folder) || !artgen::DrawProgramIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "artgen: cannot write the %s icon %s\n", qPrintable(text), qPrintable(path));
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Fonts and painting need a GUI application; the build machine has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString fonts, out, sheet, mocks, icons, iconName, iconSizes;
    QStringList args = app.arguments();
    // Arguments are read in flag and value pairs. An unknown flag also skips its value, and a lone
    // trailing argument is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--fonts")
            fonts = args[i + 1];
        else if (args[i] == "--out")
            out = args[i + 1];
        else if (args[i] == "--sheet")
            sheet = args[i + 1];
        else if (args[i] == "--mocks")
            mocks = args[i + 1];
        else if (args[i] == "--icons")
            icons = args[i + 1];
        else if (args[i] == "--icon-name")
            iconName = args[i + 1];
        else if (args[i] == "--icon-sizes")
            iconSizes = args[i + 1];
    }
    // Icon mode returns before the fonts are loaded. The palette icon draws no text, so it does
    // not need them.
    if (!icons.isEmpty())
        return WriteIcons(icons, iconName, iconSizes);
    if (fonts.isEmpty() || out.isEmpty()) {
        std::fprintf(stderr, "usage: artgen --fonts <dir> --out <dir> [--sheet <png>] [--mocks <dir>]\n");
        return 2;
    }
    if (!artgen::LoadFonts(fonts)) {
        std::fprintf(stderr, "artgen: cannot load Comic Neue from %s\n", qPrintable(fonts));
        return 1;
    }
    // The result of mkpath is not checked here. A folder that cannot be made shows up as a write
    // error in the loop below.
    QDir().mkpath(out);

    // The order of the outputs is the order in which they are written and laid out on the contact
    // sheet: interface, dialogs, sounds, then animations.
    artgen::Interface ui = artgen::DrawInterface();
    std::vector<artgen::Output> outputs = artgen::InterfaceOutputs(ui);
    for (artgen::Output& o : artgen::DialogPictures(ui))
        outputs.push_back(std::move(o));
    for (artgen::Output& o : artgen::Sounds())
        outputs.push_back(std::move(o));
    for (artgen::Output& o : artgen::Animations())
        outputs.push_back(std::move(o));

    for (const artgen::Output& o : outputs) {
        QString path = QDir(out).filePath(o.fileName);
        // Outputs with an image are saved as 24-bit BMP. All others are written as raw bytes, as
        // is the case for the WAV and PNG data.
        bool ok =
            o.image.isNull() ? Write(path, o.bytes) : o.image.convertToFormat(QImage::Format_RGB888).save(path, "BMP");
        if (!ok) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    // The contact sheet and the mocks are for viewing only, so their save results do not change
    // the exit code.
    if (!sheet.isEmpty())
        ContactSheet(outputs).save(sheet);
    if (!mocks.isEmpty()) {
        QDir().mkpath(mocks);
        // Writes seven mocks, step0.png through step6.png.
        for (int step = 0; step <= 6; ++step)
            artgen::MockStep(ui, step).save(QDir(mocks).filePath(QString("step%1.png").arg(step)));
    }
    return 0;
}
