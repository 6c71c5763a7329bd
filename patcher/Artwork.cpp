/*
 * Paints every picture the patcher shows with QPainter at run time: the button faces, the main and
 * message pictures and the program icon. Each starts from NewImage and is built from shared
 * helpers: DrawFramedPainting lays a shadow, a gilded frame from DrawFrame and the landscape from
 * DrawLandscape inside its opening, while DrawBadge and DrawSparkle add details. LoadBitmap hands
 * out pictures by button name or by id and returns a null image for any other request.
 */
#include "Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "DialogLook.h"

namespace {

// Pixel sizes of the finished images; the drawing inside each is laid out for these sizes.
constexpr QSize kButtonSize{84, 32};
constexpr QSize kMainPictureSize{128, 83};
constexpr QSize kMessagePictureSize{72, 96};

// Gold shades shared by the frame gilt and the button faces; kInk colours the button labels.
const QColor kGoldLight{255, 226, 122};
const QColor kGold{238, 176, 38};
const QColor kGoldDark{150, 96, 10};
const QColor kInk{0, 52, 94};

QImage NewImage(QSize size)
{
    // QImage leaves a new image's pixels uninitialised, so it is filled transparent before
    // anything is drawn.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A sunny landscape: the painting in every picture.
void DrawLandscape(QPainter& painter, const QRectF& area)
{
    // Saving and restoring keeps this clip, pen and brush from leaking to the caller; the clip
    // keeps the glow and the hills inside the opening.
    painter.save();
    painter.setClipRect(area);
    painter.setPen(Qt::NoPen);

    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0.0, QColor(84, 178, 240));
    sky.setColorAt(0.7, QColor(206, 236, 255));
    painter.fillRect(area, sky);

    // Every position is a fraction of the area, so the same scene fills the 70 by 50 opening of
    // the main picture and the few pixels of a 16-pixel icon.
    const qreal w = area.width();
    const qreal h = area.height();
    const QPointF sun(area.left() + w * 0.74, area.top() + h * 0.30);
    QRadialGradient glow(sun, h * 0.28);
    glow.setColorAt(0.0, QColor(255, 250, 200));
    glow.setColorAt(0.45, QColor(255, 214, 64));
    glow.setColorAt(1.0, QColor(255, 214, 64, 0));
    painter.setBrush(glow);
    painter.drawEllipse(sun, h * 0.28, h * 0.28);

    QPainterPath farHill;
    farHill.moveTo(area.left(), area.top() + h * 0.70);
    farHill.cubicTo(area.left() + w * 0.25, area.top() + h * 0.42, area.left() + w * 0.45, area.top() + h * 0.50,
                    area.left() + w * 0.62, area.top() + h * 0.64);
    farHill.cubicTo(area.left() + w * 0.80, area.top() + h * 0.52, area.left() + w * 0.92, area.top() + h * 0.56,
                    area.right(), area.top() + h * 0.62);
    farHill.lineTo(area.bottomRight());
    farHill.lineTo(area.bottomLeft());
    painter.setBrush(QColor(120, 190, 90));
    painter.drawPath(farHill);

    QPainterPath nearHill;
    nearHill.moveTo(area.left(), area.top() + h * 0.86);
    nearHill.cubicTo(area.left() + w * 0.35, area.top() + h * 0.66, area.left() + w * 0.70, area.top() + h * 0.72,
                     area.right(), area.top() + h * 0.84);
    nearHill.lineTo(area.bottomRight());
    nearHill.lineTo(area.bottomLeft());
    QLinearGradient grass(area.left(), area.top() + h * 0.7, area.left(), area.bottom());
    grass.setColorAt(0.0, QColor(70, 156, 60));
    grass.setColorAt(1.0, QColor(38, 112, 44));
    painter.setBrush(grass);
    painter.drawPath(nearHill);

    // A little tree on the far hill, once there is room for it.
    if (w >= 30) {
        const QPointF foot(area.left() + w * 0.24, area.top() + h * 0.58);
        painter.setBrush(QColor(110, 72, 40));
        painter.drawRect(QRectF(foot.x() - w * 0.012, foot.y() - h * 0.08, w * 0.024, h * 0.10));
        painter.setBrush(QColor(34, 120, 50));
        painter.drawEllipse(QPointF(foot.x(), foot.y() - h * 0.13), w * 0.055, h * 0.09);
    }
    painter.restore();
}

// A gilded frame around `outer`; returns the opening inside it.
QRectF DrawFrame(QPainter& painter, const QRectF& outer, qreal width)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    QLinearGradient gilt(outer.topLeft(), outer.bottomRight());
    gilt.setColorAt(0.0, kGoldLight);
    gilt.setColorAt(0.5, kGold);
    gilt.setColorAt(1.0, kGoldDark);
    painter.setBrush(gilt);
    painter.drawRect(outer);

    // The opening is the outer rectangle inset by the frame width on every side: 84 by 64 with
    // width 7 gives 70 by 50.
    const QRectF inner = outer.adjusted(width, width, -width, -width);
    // Lines are a quarter of the frame width but at least a pixel; each is moved in by half its
    // width so the stroke stays on the frame.
    const qreal line = std::max<qreal>(1.0, width / 4);
    painter.setPen(QPen(QColor(255, 247, 210, 200), line));
    painter.drawLine(outer.topLeft() + QPointF(line / 2, line / 2), outer.topRight() + QPointF(-line / 2, line / 2));
    painter.drawLine(outer.topLeft() + QPointF(line / 2, line / 2), outer.bottomLeft() + QPointF(line / 2, -line / 2));
    painter.setPen(QPen(kGoldDark.darker(130), line));
    painter.drawRect(inner.adjusted(-line / 2, -line / 2, line / 2, line / 2));
    painter.restore();
    return inner;
}

void DrawFramedPainting(QPainter& painter, const QRectF& outer, qreal frameWidth)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    // The shadow is drawn first and offset by a third of the frame width, so the frame covers all
    // of it but a lower-right margin.
    painter.drawRect(outer.translated(frameWidth / 3, frameWidth / 3));
    painter.restore();
    DrawLandscape(painter, DrawFrame(painter, outer, frameWidth));
}

// A round badge: the version number where it is legible, otherwise an arrow pointing up.
void DrawBadge(QPainter& painter, const QPointF& centre, qreal radius, const QString& text)
{
    painter.save();
    // The gradient's centre sits up and left of the badge's and its radius exceeds the badge's, so
    // the highlight falls to the upper left.
    QRadialGradient fill(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    fill.setColorAt(0.0, QColor(255, 136, 84));
    fill.setColorAt(1.0, QColor(214, 60, 28));
    painter.setBrush(fill);
    painter.setPen(QPen(Qt::white, std::max<qreal>(1.0, radius / 7)));
    painter.drawEllipse(centre, radius, radius);

    if (!text.isEmpty()) {
        QFont font = DialogFont(8);
        font.setBold(true);
        // Text height follows the radius: 15 gives 14-pixel digits.
        font.setPixelSize(static_cast<int>(radius * 0.95));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2), Qt::AlignCenter,
                         text);
    } else {
        QPainterPath arrow;
        const qreal s = radius * 0.62;
        // A block arrow: point s above the centre, shoulders 0.85 s to each side at centre height,
        // a shaft 0.32 s half-wide reaching s below.
        arrow.moveTo(centre.x(), centre.y() - s);
        arrow.lineTo(centre.x() + s * 0.85, centre.y());
        arrow.lineTo(centre.x() + s * 0.32, centre.y());
        arrow.lineTo(centre.x() + s * 0.32, centre.y() + s);
        arrow.lineTo(centre.x() - s * 0.32, centre.y() + s);
        arrow.lineTo(centre.x() - s * 0.32, centre.y());
        arrow.lineTo(centre.x() - s * 0.85, centre.y());
        arrow.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPath(arrow);
    }
    painter.restore();
}

void DrawSparkle(QPainter& painter, const QPointF& centre, qreal size)
{
    // Four quadratic curves with their control point at the centre bend each side inward, giving a
    // four-pointed star.
    QPainterPath star;
    star.moveTo(centre.x(), centre.y() - size);
    star.quadTo(centre, QPointF(centre.x() + size, centre.y()));
    star.quadTo(centre, QPointF(centre.x(), centre.y() + size));
    star.quadTo(centre, QPointF(centre.x() - size, centre.y()));
    star.quadTo(centre, QPointF(centre.x(), centre.y() - size));
    // Pen and brush are changed without being restored; every caller draws its sparkles last.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 244, 170));
    painter.drawPath(star);
}

QImage MainPicture()
{
    QImage image = NewImage(kMainPictureSize);
    // Unlike the other pictures, this one is opaque, painted on the dialog's background colour.
    image.fill(kDialogBackground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawFramedPainting(painter, QRectF(18, 5, 84, 64), 7);
    // The badge overlaps the frame's lower-right corner and shows the version macro's text.
    DrawBadge(painter, QPointF(103, 63), 15, QStringLiteral(PICTORIA_VERSION));
    DrawSparkle(painter, QPointF(10, 18), 5);
    DrawSparkle(painter, QPointF(117, 14), 4);
    DrawSparkle(painter, QPointF(122, 40), 2.5);
    return image;
}

QImage MessagePicture()
{
    QImage image = NewImage(kMessagePictureSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing happens in a 56 by 76 design grid scaled to 72 by 96, about 1.29 across and 1.26
    // down.
    painter.scale(kMessagePictureSize.width() / 56.0, kMessagePictureSize.height() / 76.0);
    // An easel holding a small painting.
    painter.setPen(QPen(QColor(150, 98, 52), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(28, 4), QPointF(10, 73));
    painter.drawLine(QPointF(28, 4), QPointF(46, 73));
    painter.setPen(QPen(QColor(122, 78, 40), 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(28, 10), QPointF(28, 70));
    // Drawn after the legs and post, so the painting hides them where they cross; the ledge at y
    // 52 sits just below its bottom edge at 50.
    DrawFramedPainting(painter, QRectF(6, 14, 44, 36), 4.5);
    painter.setPen(QPen(QColor(176, 118, 64), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 52), QPointF(52, 52));
    DrawSparkle(painter, QPointF(50, 9), 3.5);
    return image;
}

enum class ButtonFace { Up, Down, Focused, Disabled };

QImage ButtonPicture(const QString& label, ButtonFace face)
{
    QImage image = NewImage(kButtonSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const bool down = face == ButtonFace::Down;
    const bool disabled = face == ButtonFace::Disabled;
    // 84 by 32 inset by 4 and 5 leaves a 75 by 23 body with radius 11.5, with margins for the
    // shadow and the focus ring.
    QRectF body = QRectF(QPointF(0, 0), QSizeF(kButtonSize)).adjusted(4, 4, -5, -5);
    // A pressed button moves one pixel down and right and, below, loses its shadow and shine.
    if (down)
        body.translate(1, 1);
    const qreal radius = body.height() / 2;

    if (!down && !disabled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 20, 40, 110));
        painter.drawRoundedRect(body.translated(1.5, 2), radius, radius);
    }
    if (face == ButtonFace::Focused) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(body.adjusted(-2.5, -2.5, 2.5, 2.5), radius + 2.5, radius + 2.5);
    }

    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    if (disabled) {
        fill.setColorAt(0.0, QColor(206, 214, 222));
        fill.setColorAt(1.0, QColor(150, 164, 178));
    } else if (down) {
        // Pressed, the gradient runs from gold to lighter, the reverse of the raised face.
        fill.setColorAt(0.0, kGold);
        fill.setColorAt(1.0, QColor(255, 206, 84));
    } else {
        fill.setColorAt(0.0, kGoldLight);
        fill.setColorAt(1.0, kGold);
    }
    painter.setBrush(fill);
    painter.setPen(QPen(disabled ? QColor(110, 124, 138) : kGoldDark, 1.5));
    painter.drawRoundedRect(body, radius, radius);

    if (!down && !disabled) {
        // A soft shine on the upper half.
        QRectF shine = body.adjusted(radius / 2, 2, -radius / 2, -body.height() / 2);
        QLinearGradient gloss(shine.topLeft(), shine.bottomLeft());
        gloss.setColorAt(0.0, QColor(255, 255, 255, 150));
        gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gloss);
        painter.drawRoundedRect(shine, shine.height() / 2, shine.height() / 2);
    }

    QFont font = DialogFont(10);
    font.setBold(true);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(disabled ? QColor(104, 118, 132) : kInk);
    painter.drawText(body, Qt::AlignCenter, label);
    return image;
}

}  // namespace

QImage LoadBitmap(const QString& name)
{
    // Names match in any case: the last letter picks the face (U up, D down, F focused, X
    // disabled), the rest the label, so "okd" is the pressed OK button.
    const QString upper = name.toUpper();
    // A name of fewer than two characters cannot hold both parts.
    if (upper.size() < 2)
        return {};
    const QString button = upper.chopped(1);
    QString label;
    if (button == QLatin1String("OK"))
        label = QStringLiteral("OK");
    else if (button == QLatin1String("CANCEL"))
        label = QStringLiteral("Cancel");
    else
        return {};

    switch (upper.back().toLatin1()) {
    case 'U': return ButtonPicture(label, ButtonFace::Up);
    case 'D': return ButtonPicture(label, ButtonFace::Down);
    case 'F': return ButtonPicture(label, ButtonFace::Focused);
    case 'X': return ButtonPicture(label, ButtonFace::Disabled);
    default: return {};
    }
}

QImage LoadBitmap(int id)
{
    switch (id) {
    case kMainPictureBitmap: return MainPicture();
    case kMessagePictureBitmap: return MessagePicture();
    default: return {};
    }
}

QImage ProgramIconImage(int size)
{
    QImage image = NewImage(QSize(size, size));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The frame is never thinner than 1.5 pixels: at 16 pixels, 0.08 of the size would be 1.28.
    DrawFramedPainting(painter, QRectF(s * 0.04, s * 0.10, s * 0.84, s * 0.70), std::max(1.5, s * 0.08));
    // Empty text makes the badge draw its arrow.
    DrawBadge(painter, QPointF(s * 0.76, s * 0.76), s * 0.22, {});
    return image;
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Several sizes are rendered so QIcon can pick the closest one instead of scaling a single
    // image.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    return icon;
}
