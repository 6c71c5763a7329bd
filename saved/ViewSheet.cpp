/*
 * Turns an object's SPR2 sprite into one labelled picture. ReadObjectSprite finds the sprite in an
 * open resource file, decodes it and gathers the colours of the palette it names. DrawViewSheet
 * has the export code compose the sheet's pixels from those colours, copies them into a QImage and
 * draws the title and labels over it with QPainter. PaintingViewSheet chains the two for a file
 * path. It closes the file before drawing, because drawing uses only the decoded copy.
 */
#include "saved/ViewSheet.h"

#include "export/core/Sprite2Sheet.h"
#include "iff/OpenAnyLayout.h"

#include <QPainter>

#include <algorithm>

namespace saved {

using exporter::kTypeSprite2;

std::array<QRgb, 256> ObjectSprite::Rgb() const
{
    // Every entry starts black, so indices past a short palette, or every index when there is no
    // palette, draw black.
    std::array<QRgb, 256> colours;
    colours.fill(qRgb(0, 0, 0));
    for (std::size_t i = 0; i < palette.size() && i < colours.size(); ++i)
        colours[i] = qRgb(palette[i][0], palette[i][1], palette[i][2]);
    return colours;
}

foundation::Refusable<ObjectSprite> ReadObjectSprite(iff::iResFile& file, std::optional<std::int16_t> id)
{
    using Result = foundation::Refusable<ObjectSprite>;
    // With an id the exact sprite is asked for; without one, the first SPR2 found by index.
    iff::Handle handle = id ? file.GetResource(kTypeSprite2, *id) : file.GetIndResource(kTypeSprite2, 1);
    if (!handle)
        return Result::Refuse(id ? "no SPR2 " + std::to_string(*id) + " (" + iff::ResErrorText(file.GetError()) + ")"
                                 : std::string("the file holds no SPR2 sprite"));
    ObjectSprite sprite;
    file.GetResId(handle, sprite.id);
    const std::vector<std::uint8_t> payload = TakePayload(file, handle);
    auto decoded = exporter::DecodeSprite2(payload);
    if (!decoded)
        return Result::Refuse("SPR2 " + std::to_string(sprite.id) + ": " + decoded.Reason());
    sprite.decoded = std::move(*decoded);
    // A palette that cannot be read is no refusal: the sprite is still returned, with hasPalette
    // false and an empty palette.
    if (auto palette = ReadPaletteColours(file, sprite.decoded.header.paletteId)) {
        sprite.palette = std::move(*palette);
        sprite.hasPalette = true;
    }
    return sprite;
}

foundation::Refusable<QImage> DrawViewSheet(const ObjectSprite& sprite)
{
    using Result = foundation::Refusable<QImage>;
    auto sheet = exporter::ComposeSprite2Sheet(sprite.decoded, sprite.Rgb());
    if (!sheet)
        return Result::Refuse(sheet.Reason());
    // The sheet's pixels are made by the export's own code; only the text is drawn here.
    QImage image(sheet->width, sheet->height, QImage::Format_RGB32);
    // The sheet's pixels are taken as width*height QRgb values, row after row, each copied into
    // one scan line of the image.
    for (int y = 0; y < sheet->height; ++y)
        std::copy_n(sheet->pixels.data() + static_cast<std::size_t>(y) * sheet->width, sheet->width,
                    reinterpret_cast<QRgb*>(image.scanLine(y)));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    const auto draw = [&](const exporter::SheetLabel& label, const QString& text) {
        painter.drawText(label.x, label.y, label.width, label.height, Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    // %3 is empty when there is a palette, or a note that colours show black when there is none.
    draw(sheet->title, QString("SPR2 %1: %2 frames%3 — colour over a wall, depth as grey")
                           .arg(sprite.id)
                           .arg(sprite.decoded.FrameCount())
                           .arg(sprite.hasPalette ? "" : ", no palette (black)"));
    for (const exporter::SheetLabel& label : sheet->labels)
        draw(label, QString::fromStdString(label.text));
    return image;
}

foundation::Refusable<QImage> PaintingViewSheet(const std::string& path)
{
    using Result = foundation::Refusable<QImage>;
    iff::OpenedObject opened = iff::OpenAnyLayout(path, true);
    if (!opened.file)
        return Result::Refuse(std::string("cannot open it as an object file: ") + iff::ResErrorText(opened.error));
    foundation::Refusable<ObjectSprite> sprite = ReadObjectSprite(*opened.file, std::nullopt);
    opened.file->Close();
    if (!sprite)
        return Result::Refuse(sprite.Reason());
    return DrawViewSheet(*sprite);
}

}  // namespace saved
