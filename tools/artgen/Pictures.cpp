/*
 * Draws the dialog and splash pictures, the dialog buttons and the program icon with QPainter, and
 * collects them into the list that DialogPictures returns. Each Draw function paints on a Canvas
 * and ends its painter before touching the image. Every one except DrawIcon then passes the result
 * through Opaque and AvoidKey. PaintPaletteIcon is shared: DrawIcon paints it at the requested
 * size, and DrawAboutPicture paints it at 32 units beside the title. Each output built here sets
 * either an image or encoded PNG bytes, never both, and main picks the file format from which one
 * is set.
 */
#include "Art.h"
#include "Gilo.h"

#include <QBuffer>
#include <QRadialGradient>

#include <cmath>

// The pictures outside the main screen: splash (267), the about box's picture (290), the
// file dialog's empty preview, the dialog buttons and the program icon. Dialogs are dark blue,
// so these pictures are opaque and sit on that blue.

namespace artgen {

namespace {

// Paints in layers from back to front: sky, paint strokes, sparkles, floor, title, then the easel
// and Gilo. Later layers cover earlier ones, so the order of the steps matters.
QImage DrawSplash()
{
    QImage art = Canvas(640, 480);
    QPainter p;
    BeginPaint(p, art);
    // The gradient is centred above the middle with a 460 radius, so the corners of the 640x480
    // canvas fall near the outer, darkest stop.
    QRadialGradient sky(QPointF(320, 170), 460);
    sky.setColorAt(0, QColor(24, 118, 196));
    sky.setColorAt(0.5, kAccent);
    sky.setColorAt(1, QColor(0, 26, 56));
    p.fillRect(art.rect(), sky);
    // Big soft strokes of paint sweeping across the backdrop.
    const std::tuple<double, QColor, double> strokes[] = {
        {120, QColor(255, 200, 60, 46), 70},
        {200, QColor(240, 80, 90, 36), 50},
        {290, QColor(90, 200, 140, 34), 60},
    };
    // Each stroke starts at x -40 and ends at x 690, past both edges, so the round caps never
    // show. For y 120 it starts at height 200 and ends at 100.
    for (auto& [y, colour, width] : strokes) {
        QPainterPath sweep(QPointF(-40, y + 80));
        sweep.cubicTo(QPointF(180, y - 60), QPointF(420, y + 120), QPointF(690, y - 20));
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(sweep);
    }
    // Sparkles.
    p.setPen(Qt::NoPen);
    // Sparkles are kept to the top 300 rows, above the floor and the easel. Each radius is between
    // 0.6 and 2.2 and each alpha between 60 and 180.
    for (int i = 0; i < 40; ++i) {
        double x = Hash01(i, 1, 77) * 640, y = Hash01(i, 2, 77) * 300;
        double r = 0.6 + Hash01(i, 3, 77) * 1.6;
        p.setBrush(QColor(255, 255, 230, 60 + int(Hash01(i, 4, 77) * 120)));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    // Studio floor.
    p.fillRect(QRectF(0, 400, 640, 80), Vertical(400, 480, {{0, QColor(96, 66, 44)}, {1, QColor(56, 36, 24)}}));
    // The floor lines fan out: a line meets the top of the floor at x 320+i*40 and the bottom at
    // 320+i*70. For i = 2 that is 400 at the top and 460 at the bottom, and the outer lines leave
    // the canvas.
    p.setPen(QPen(QColor(40, 24, 16, 160), 1));
    for (int i = -14; i <= 14; ++i)
        p.drawLine(QPointF(320 + i * 40, 400), QPointF(320 + i * 70, 480));
    // This dark strip is drawn after the floor lines, so it covers the floor's top 8 rows where
    // the backdrop meets the floor.
    p.fillRect(QRectF(0, 392, 640, 8), Vertical(392, 400, {{0, QColor(40, 60, 100)}, {1, QColor(20, 30, 56)}}));

    // Title.
    QLinearGradient gold(0, 30, 0, 130);
    gold.setColorAt(0, QColor(255, 246, 196));
    gold.setColorAt(0.45, QColor(250, 204, 90));
    gold.setColorAt(1, QColor(212, 136, 36));
    // The title is anchored at (320, 128), inside the 30 to 130 band that the gold gradient spans.
    TitleText(p, QPointF(320, 128), "Pictoria", AppFonts().Bold(112), gold, QColor(60, 30, 6), 4);
    ShadowText(p, QRectF(0, 146, 640, 34), Qt::AlignHCenter | Qt::AlignTop, "Make your own paintings for The Nimos",
               AppFonts().Bold(26), Qt::white, QColor(0, 20, 44), 2);

    // The easel with the finished painting, and Gilo waving beside it.
    p.save();
    // The translate and scale sit between save and restore, so the easel's coordinates do not leak
    // into Gilo's or the text's.
    p.translate(356, 168);
    p.scale(1.4, 1.4);
    PaintEasel(p, 3, false);
    p.restore();
    p.save();
    p.translate(236, 456);
    p.scale(1.6, 1.6);
    // The balloon is cleared after the pose is built, so the wave pose is drawn without it.
    GiloPose pose = WavePose(4);
    pose.balloon = 0;
    DrawGilo(p, pose);
    p.restore();

    // Both footer strings share the band from 446 to 470, one aligned left in the left half and
    // the other aligned right in the right half.
    ShadowText(p, QRectF(20, 446, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, "Version 1.2", AppFonts().Regular(17),
               QColor(240, 230, 210), QColor(20, 10, 4), 1.5);
    ShadowText(p, QRectF(320, 446, 300, 24), Qt::AlignRight | Qt::AlignVCenter, "Click to begin",
               AppFonts().Regular(17), QColor(240, 230, 210), QColor(20, 10, 4), 1.5);
    p.end();
    // kAccent, the colour at the middle of the sky gradient, is the colour passed to Opaque.
    QImage out = Opaque(art, kAccent);
    AvoidKey(out);
    return out;
}

// Paints a framed tile with a wooden palette and a brush. The painter is scaled and later
// restored, so callers can translate it beforehand and get their own transform back afterwards.
void PaintPaletteIcon(QPainter& p, double size)
{
    // Drawn in a 48-unit box and scaled.
    p.save();
    // With size 16 the scale is 1/3, so the 1.5-unit outline comes out about half a pixel wide.
    p.scale(size / 48.0, size / 48.0);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1.5, 1.5, 45, 45), 10, 10);
    FillOutlined(p, tile, Vertical(1.5, 46.5, {{0, kAccentLight}, {0.6, kAccent}, {1, kAccentDeep}}), 1.5,
                 QColor(0, 24, 50));
    p.setPen(QPen(QColor(226, 176, 80), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3.5, 3.5, 41, 41), 8, 8);
    QPainterPath board;
    board.addEllipse(QPointF(24, 26), 17, 13);
    QPainterPath hole;
    hole.addEllipse(QPointF(15, 31), 3, 2.6);
    QPainterPath notch;
    notch.addEllipse(QPointF(7, 32), 5, 4);
    // The thumb hole and the notch are cut out of the ellipse, so the tile shows through them.
    board = board.subtracted(hole).subtracted(notch);
    QLinearGradient wood(QPointF(10, 14), QPointF(38, 38));
    wood.setColorAt(0, QColor(250, 218, 160));
    wood.setColorAt(1, QColor(200, 146, 86));
    FillOutlined(p, board, wood, 1.4, QColor(60, 34, 14));
    // The four paint blobs follow the upper arc of the palette. Each is outlined in a darker shade
    // of its own colour.
    const std::tuple<double, double, QColor> blobs[] = {{17, 20, QColor(230, 52, 52)},
                                                        {25, 17, QColor(252, 210, 48)},
                                                        {33, 21, QColor(44, 130, 224)},
                                                        {34, 30, QColor(64, 180, 86)}};
    for (auto& [x, y, colour] : blobs) {
        QPainterPath blob;
        blob.addEllipse(QPointF(x, y), 3.4, 3);
        FillOutlined(p, blob, colour, 0.8, Darker(colour, 0.5));
    }
    // Brush across the palette.
    p.setPen(QPen(QColor(20, 14, 20), 4.4, Qt::SolidLine, Qt::RoundCap));
    // The brush is built from overlapping lines: a wider dark line first, then the shorter red
    // handle on top, so the dark line shows as an outline and as the bristles past the handle's
    // end. A flat-capped grey ferrule and a red tip follow.
    p.drawLine(QPointF(22, 40), QPointF(39, 9));
    p.setPen(QPen(QColor(176, 62, 48), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 40), QPointF(36, 14));
    p.setPen(QPen(QColor(210, 214, 224), 3.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(36, 14), QPointF(38, 10.5));
    p.setPen(QPen(QColor(230, 52, 52), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(38.5, 9.5), QPointF(40, 6.5));
    p.restore();
}

QImage DrawIcon(int size)
{
    QImage art = Canvas(size, size);
    QPainter p;
    BeginPaint(p, art);
    PaintPaletteIcon(p, size);
    p.end();
    // Unlike the other pictures, this one skips Opaque and AvoidKey, so its transparent corners
    // stay transparent.
    return art;  // PNG with alpha: the platform's icons are not colour-keyed
}

// A 120x40 strip: the icon at the left, and the word centred in the 80 pixels to its right.
QImage DrawAboutPicture()
{
    QImage art = Canvas(120, 40);
    QPainter p;
    BeginPaint(p, art);
    p.save();
    p.translate(2, 4);
    // The icon takes 32 units starting at (2, 4), so it fills x 2 to 34 and y 4 to 36, leaving a
    // few pixels before the text area that starts at 38.
    PaintPaletteIcon(p, 32);
    p.restore();
    QLinearGradient gold(0, 6, 0, 34);
    gold.setColorAt(0, QColor(255, 240, 180));
    gold.setColorAt(1, QColor(226, 150, 44));
    QPainterPath word;
    // addText places the baseline at y 0, so the bounding box starts at a negative y and usually
    // at a small non-zero x.
    word.addText(0, 0, AppFonts().Bold(27), "Pictoria");
    QRectF box = word.boundingRect();
    // Removing box.left() and adding half the spare width centres the word in x 38 to 118. With a
    // 70-wide box whose left is 1, the shift is 38 - 1 + 5 = 42, so the word spans 43 to 113. y 29
    // is the baseline.
    word.translate(38 - box.left() + (80 - box.width()) / 2, 29);
    // The stroke is drawn before the fill, so the gold covers the inner half of the 3-pixel
    // outline and only about 1.5 pixels show outside.
    p.strokePath(word, QPen(QColor(0, 24, 50), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(word, gold);
    p.end();
    QImage out = Opaque(art, kAccent);
    AvoidKey(out);
    return out;
}

// The picture shown when a file has no preview: a dashed border, a placeholder landscape and two
// lines of text.
QImage DrawPreview()
{
    QImage art = Canvas(220, 259);
    QPainter p;
    BeginPaint(p, art);
    p.fillRect(art.rect(), Vertical(0, 259, {{0, QColor(240, 244, 250)}, {1, QColor(212, 222, 236)}}));
    QPen dash(QColor(130, 160, 200), 2, Qt::DashLine, Qt::RoundCap);
    // Dash lengths are counted in pen widths, so with a 2-pixel pen this gives 8-pixel dashes and
    // 6-pixel gaps.
    dash.setDashPattern({4, 3});
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 8, 204, 243), 12, 12);
    // A picture placeholder: a framed landscape in quiet blue-greys.
    QRectF frame(55, 74, 110, 84);
    QPainterPath outer;
    outer.addRoundedRect(frame, 6, 6);
    FillOutlined(p, outer, QColor(250, 252, 255), 2, QColor(120, 150, 190));
    // The 8-unit inset leaves a 94x68 picture area from (63, 82). The hill and sun positions below
    // are measured from its edges.
    QRectF inner = frame.adjusted(8, 8, -8, -8);
    p.fillRect(inner, QColor(200, 216, 236));
    QPainterPath hills(QPointF(inner.left(), inner.bottom() - 18));
    hills.lineTo(inner.left() + 30, inner.top() + 26);
    hills.lineTo(inner.left() + 52, inner.bottom() - 22);
    hills.lineTo(inner.left() + 70, inner.top() + 36);
    hills.lineTo(inner.right(), inner.bottom() - 14);
    hills.lineTo(inner.bottomRight());
    hills.lineTo(inner.bottomLeft());
    hills.closeSubpath();
    p.fillPath(hills, QColor(140, 168, 204));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 252, 255));
    p.drawEllipse(QPointF(inner.right() - 20, inner.top() + 16), 8, 8);
    ShadowText(p, QRectF(0, 176, 220, 26), Qt::AlignHCenter | Qt::AlignTop, "No preview", AppFonts().Bold(19),
               QColor(70, 100, 146), QColor(255, 255, 255), 1);
    ShadowText(p, QRectF(20, 200, 180, 40), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               "Click a picture to see it here", AppFonts().Regular(14), QColor(100, 124, 160), QColor(255, 255, 255),
               1);
    p.end();
    // The flattening colour here is the preview's own top colour, not the dialog blue used
    // elsewhere.
    QImage out = Opaque(art, QColor(240, 244, 250));
    AvoidKey(out);
    return out;
}

// A dialog button picture: 'U' up, 'D' pressed, 'F' focused, 'X' disabled.
QImage DrawDialogButton(const QString& label, char state)
{
    // Any state character other than D, X or F is drawn as the up state.
    QImage art = Canvas(131, 40);
    QPainter p;
    BeginPaint(p, art);
    const bool pressed = state == 'D', disabled = state == 'X', focused = state == 'F';
    // A pressed face moves 1 right and 2 down and loses its shadow, so it looks pushed into the
    // dialog.
    QRectF face = pressed ? QRectF(4.5, 5.5, 123, 31) : QRectF(3.5, 3.5, 123, 31);
    QPainterPath shape;
    shape.addRoundedRect(face, 12, 12);
    // The focus ring is drawn before the face, so the face covers its inner part and only a glow
    // outside the rim remains.
    if (focused) {
        QPainterPath ring;
        ring.addRoundedRect(face.adjusted(-2.5, -2.5, 2.5, 2.5), 14, 14);
        p.setPen(QPen(QColor(255, 214, 100, 120), 5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(ring);
    }
    if (!pressed)
        SoftShadow(p, shape, QPointF(1, 2.5), 2.5, QColor(0, 10, 30, 120));
    QLinearGradient fill(0, face.top(), 0, face.bottom());
    if (disabled) {
        fill.setColorAt(0, QColor(140, 156, 176));
        fill.setColorAt(1, QColor(96, 110, 130));
    } else if (pressed) {
        fill.setColorAt(0, QColor(0, 44, 88));
        fill.setColorAt(1, QColor(20, 100, 176));
    } else {
        fill.setColorAt(0, QColor(66, 156, 232));
        fill.setColorAt(0.5, QColor(16, 104, 184));
        fill.setColorAt(1, QColor(0, 70, 132));
    }
    // Disabled is checked before focused when picking the rim. Each state character sets only one
    // flag, so the order only affects which colour a state gets.
    QColor rim = disabled ? QColor(170, 180, 196) : focused ? QColor(255, 214, 100) : QColor(226, 176, 80);
    FillOutlined(p, shape, fill, focused ? 2.2 : 1.6, rim);
    if (!pressed && !disabled) {
        QPainterPath gloss;
        gloss.addRoundedRect(QRectF(face.left() + 4, face.top() + 2.5, face.width() - 8, 12), 8, 8);
        p.fillPath(gloss,
                   Vertical(face.top() + 2.5, face.top() + 14.5,
                            {{0, QColor(255, 255, 255, 90)}, {1, QColor(255, 255, 255, 8)}}));
    }
    if (pressed) {
        p.save();
        // Clipping to the rounded face keeps the dark top band from spilling past the corners.
        p.setClipPath(shape);
        p.fillRect(QRectF(face.left(), face.top(), face.width(), 6),
                   Vertical(face.top(), face.top() + 6, {{0, QColor(0, 0, 0, 110)}, {1, QColor(0, 0, 0, 0)}}));
        p.restore();
    }
    QColor text = disabled ? QColor(200, 206, 216) : Qt::white;
    QColor shadow = disabled ? QColor(90, 100, 116) : QColor(25, 25, 25);
    // The label box is raised by 1 pixel so the text, together with its shadow offset, looks
    // centred.
    ShadowText(p, face.adjusted(0, -1, 0, -1), Qt::AlignCenter, label, AppFonts().Bold(19), text, shadow,
               disabled ? 1 : 2);
    if (focused) {
        QPen dots(QColor(255, 255, 255, 170), 1, Qt::DotLine);
        p.setPen(dots);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(face.adjusted(5, 4, -5, -4), 8, 8);
    }
    p.end();
    QImage out = Opaque(art, kAccent);
    AvoidKey(out);
    return out;
}

// If saving fails, the array comes back short or empty and no error is reported.
QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

QImage DrawProgramIcon(int size) { return DrawIcon(size); }

// Produces 18 outputs: six fixed pictures and icons, then 12 button pictures. The Interface
// argument is not read.
std::vector<Output> DialogPictures(const Interface&)
{
    // The three icons are stored only as PNG bytes with a null image, so main writes them as they
    // are instead of converting them to BMP.
    std::vector<Output> out = {
        {"267.bmp", DrawSplash(), {}},         {"290.bmp", DrawAboutPicture(), {}},
        {"Preview.bmp", DrawPreview(), {}},    {"128.png", {}, Png(DrawIcon(48))},
        {"128_32.png", {}, Png(DrawIcon(32))}, {"128_16.png", {}, Png(DrawIcon(16))},
    };
    // The first name is the file prefix and the second is the label shown on the button. Combined
    // with the states, this gives files such as OKU.bmp and CANCELX.bmp.
    const std::pair<const char*, const char*> buttons[] = {{"OK", "OK"}, {"CANCEL", "Cancel"}, {"HELP", "Help"}};
    for (auto& [name, label] : buttons)
        for (char state : {'U', 'D', 'F', 'X'})
            out.push_back({QString("%1%2.bmp").arg(name).arg(state), DrawDialogButton(label, state), {}});
    return out;
}

}  // namespace artgen
