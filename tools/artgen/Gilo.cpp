/*
 * Paints the cartoon painter with QPainter in his own coordinates: DrawGilo lays down the floor
 * shadow, legs and shoes, then, shifted by pose.bob, the smock, the bow, the palette arm, the
 * right arm chosen by pose.arm and the head, and last the thought balloon. The helpers in the
 * anonymous namespace build paths (ellipses, rotated shapes, bowed arms, the cloud) and paint
 * parts through FillOutlined, so most shapes get an ink outline. Call order is the stacking order:
 * each later part covers the earlier ones, so fists hide sleeve ends and the head hides the
 * shoulders. DrawGiloHead reuses the same head routine, moved so the head's centre lands on the
 * origin.
 */
#include "Gilo.h"

#include "Art.h"

#include <QRadialGradient>

#include <cmath>

namespace artgen {

namespace {

const QColor kSkin(250, 208, 168);
const QColor kSkinLight(255, 232, 204);
const QColor kSkinShade(228, 168, 128);
const QColor kSmock(250, 246, 236);
const QColor kSmockShade(214, 206, 192);
const QColor kTrousers(62, 72, 118);
const QColor kShoe(124, 72, 40);
const QColor kBeret(214, 48, 60);
const QColor kMoustache(104, 62, 38);
// Width of the main ink outlines; DrawSleeve also widens its ink stroke by twice this, so the ink
// shows this width on each side of the 12-pixel sleeve.
const double kOutline = 2.0;

// Shoulders in Gilo coordinates; arms are drawn after the bob shift, so they move with the smock
// rather than staying on the floor.
const QPointF kLeftShoulder(-20, -74);
const QPointF kRightShoulder(20, -74);

// A zero vector comes back as (0, 0) instead of dividing by zero, so coincident points give no
// bend and no finger offset.
QPointF Normalized(QPointF v)
{
    double l = std::hypot(v.x(), v.y());
    return l > 0 ? v / l : QPointF(0, 0);
}

QPainterPath Ellipse(QPointF c, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

// Qt applies the last call first to each point: the point is moved so centre sits at the origin,
// rotated, then moved back, which turns the path about centre. With y pointing down, positive
// degrees turn clockwise on screen.
QPainterPath Rotated(const QPainterPath& path, QPointF centre, double degrees)
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.translate(-centre.x(), -centre.y());
    return t.map(path);
}

// An arm as a sleeve bent through an elbow that bows outward, away from the body.
QPainterPath ArmPath(QPointF shoulder, QPointF hand, double outward, double bend)
{
    // The perpendicular (d.y, -d.x) is flipped when needed so its x shares the sign of outward,
    // making the elbow bow left for -1 and right for +1. If that x is 0 (a level arm), no flip
    // happens.
    QPointF d = hand - shoulder;
    QPointF n = Normalized(QPointF(d.y(), -d.x()));
    if (n.x() * outward < 0)
        n = -n;
    // Worked example, the left arm at rest: shoulder (-20, -74), hand (-27, -50), d = (-7, 24), n
    // = (0.96, 0.28) flipped to (-0.96, -0.28); with bend 4 the elbow is (-23.5, -62) + (-3.84,
    // -1.12) = (-27.34, -63.12).
    QPointF elbow = (shoulder + hand) / 2 + n * bend;
    QPainterPath path(shoulder);
    // A quadratic curve passes at t = 0.5 through (start + 2·control + end) / 4; choosing control
    // = 2·elbow − midpoint puts that halfway point exactly on the elbow.
    path.quadTo(elbow * 2 - (shoulder + hand) / 2, hand);
    return path;
}

// The sleeve is a stroked path, not a filled one: a wide ink stroke under a 12-pixel smock stroke
// reads as an outlined tube of cloth, and the round caps and joins keep its ends soft.
void DrawSleeve(QPainter& p, const QPainterPath& arm)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 12 + 2 * kOutline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arm);
    p.setPen(QPen(kSmock, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arm);
    // A fold of shade along the sleeve's lower edge.
    p.setPen(QPen(WithAlpha(kSmockShade, 200), 4, Qt::SolidLine, Qt::RoundCap));
    // The shift moves only the shade stroke; restore below undoes it along with the pens.
    p.translate(1.5, 2.5);
    p.drawPath(arm);
    p.restore();
}

// A round fist lit from the upper left by the gradient's offset centre; the small arc is a knuckle
// crease, with angles in sixteenths of a degree (start 200°, sweep 120°).
void DrawFist(QPainter& p, QPointF at)
{
    QRadialGradient g(at + QPointF(-2, -2.5), 9);
    g.setColorAt(0, kSkinLight);
    g.setColorAt(1, kSkin);
    FillOutlined(p, Ellipse(at, 6.8, 6.4), g, kOutline);
    p.save();
    p.setPen(QPen(WithAlpha(kSkinShade, 220), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(at.x() - 3, at.y() - 2, 6, 5), 200 * 16, 120 * 16);
    p.restore();
}

// An open hand, fingers spread along `up`.
void DrawOpenHand(QPainter& p, QPointF at, QPointF up)
{
    // side is up turned by 90°; fingers fan out around up and the thumb points mostly along −side.
    up = Normalized(up);
    QPointF side(-up.y(), up.x());
    QPainterPath hand = Ellipse(at, 7.2, 7.2);
    for (int i = 0; i < 4; ++i) {
        // Spreads for i = 0..3 are −0.63, −0.21, 0.21 and 0.63 radians, a fan symmetric about up.
        double spread = (i - 1.5) * 0.42;
        QPointF dir = Normalized(up * std::cos(spread) + side * std::sin(spread));
        QPointF tip = at + dir * 8.5;
        QPainterPath finger = Ellipse(QPointF(0, 0), 2.6, 4.6);
        QTransform t;
        t.translate(tip.x(), tip.y());
        // The finger ellipse is tall along y; rotating by its direction's angle plus 90° lays that
        // long axis along dir before it is moved out to the tip, 8.5 pixels from the palm.
        t.rotate(std::atan2(dir.y(), dir.x()) * 180 / M_PI + 90);
        hand = hand.united(t.map(finger));
    }
    QPointF thumbDir = Normalized(-side * 0.9 + up * 0.3);
    QPainterPath thumb = Ellipse(QPointF(0, 0), 2.6, 4.4);
    QTransform t;
    QPointF thumbAt = at + thumbDir * 7.5;
    t.translate(thumbAt.x(), thumbAt.y());
    t.rotate(std::atan2(thumbDir.y(), thumbDir.x()) * 180 / M_PI + 90);
    hand = hand.united(t.map(thumb));
    QRadialGradient g(at + QPointF(-2, -3), 12);
    g.setColorAt(0, kSkinLight);
    g.setColorAt(1, kSkin);
    // Uniting and simplifying first means the outline traces only the outer contour of the palm,
    // fingers and thumb, with no ink lines where they overlap.
    FillOutlined(p, hand.simplified(), g, kOutline);
}

void DrawPalette(QPainter& p, QPointF centre, double degrees, bool withHand)
{
    // The board is an oval with a thumb hole and an edge notch cut out, then turned about its
    // centre by degrees.
    QPainterPath board = Ellipse(centre, 17, 12.5);
    board = board.subtracted(Ellipse(centre + QPointF(-9, 5.5), 3.4, 3.0));
    board = board.subtracted(Ellipse(centre + QPointF(-17, 6), 5, 4));
    board = Rotated(board, centre, degrees);
    QLinearGradient wood(centre + QPointF(-12, -12), centre + QPointF(12, 12));
    wood.setColorAt(0, QColor(244, 210, 150));
    wood.setColorAt(1, QColor(206, 156, 96));
    FillOutlined(p, board, wood, kOutline);
    const std::pair<QPointF, QColor> blobs[] = {
        {{-3, -6}, QColor(226, 52, 52)}, {{5, -7}, QColor(252, 210, 48)}, {{11, -1}, QColor(44, 118, 214)},
        {{8, 6}, QColor(64, 176, 86)},   {{0, 3}, QColor(252, 252, 250)},
    };
    // The same rotation is applied to the paint blob offsets, which are given in the board's
    // unturned frame, so the blobs stay on the board at any angle.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    for (auto& [offset, colour] : blobs) {
        QPointF c = t.map(offset);
        QRadialGradient g(c + QPointF(-1, -1), 4);
        g.setColorAt(0, Lighter(colour, 0.45));
        g.setColorAt(1, colour);
        FillOutlined(p, Ellipse(c, 3.3, 2.8), g, 1.0, Darker(colour, 0.45));
    }
    if (withHand)
        DrawFist(p, t.map(QPointF(-9, 7)));
}

// Along the line from hand to tip: the handle runs from 13 pixels behind the hand to 12 short of
// the tip, the metal ferrule covers the next 5, and the bristle tuft the last 7 up to the tip
// itself.
void DrawBrush(QPainter& p, QPointF hand, QPointF tip)
{
    QPointF dir = Normalized(tip - hand);
    double length = std::hypot(tip.x() - hand.x(), tip.y() - hand.y());
    QPointF tail = hand - dir * 13;
    QPointF ferruleStart = hand + dir * (length - 12);
    QPointF bristleStart = hand + dir * (length - 7);
    p.save();
    // Each piece is stroked twice, ink 2 pixels wider first, leaving a 1-pixel outline on each
    // side; flat caps keep the ferrule's ends square.
    p.setPen(QPen(kInk, 4.6 + 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tail, ferruleStart);
    p.setPen(QPen(QColor(40, 96, 168), 4.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tail, ferruleStart);
    p.setPen(QPen(QColor(120, 170, 230), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tail + QPointF(-0.8, -0.8), ferruleStart + QPointF(-0.8, -0.8));
    p.setPen(QPen(kInk, 5.2 + 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(ferruleStart, bristleStart);
    p.setPen(QPen(QColor(200, 204, 214), 5.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(ferruleStart, bristleStart);
    // Bristles loaded with red paint, a pointed tuft.
    QPointF side(-dir.y(), dir.x());
    // The tuft runs out along one side to the tip and back along the other, its controls 4 pixels
    // past the ferrule, and is closed so FillOutlined fills it.
    QPainterPath tuft(bristleStart + side * 2.8);
    tuft.quadTo(bristleStart + dir * 4 + side * 3.2, tip);
    tuft.quadTo(bristleStart + dir * 4 - side * 3.2, bristleStart - side * 2.8);
    tuft.closeSubpath();
    FillOutlined(p, tuft, QColor(222, 48, 56), 1.6);
    p.restore();
}

QPainterPath Cloud(QPointF c, double scale)
{
    // Each row is an x offset, a y offset and a radius, all multiplied by scale.
    const double bumps[][3] = {{0, 0, 27},    {-24, 6, 16}, {24, 6, 16},   {-14, -14, 17}, {12, -15, 18},
                               {-12, 14, 15}, {12, 14, 15}, {-30, -4, 11}, {30, -4, 11}};
    QPainterPath cloud;
    for (auto& b : bumps)
        cloud = cloud.united(Ellipse(c + QPointF(b[0], b[1]) * scale, b[2] * scale * 1.08, b[2] * scale));
    return cloud.simplified();
}

// Stages follow GiloPose.balloon: 0 draws nothing, 1 one small bubble, 2 adds a second bubble and
// a cloud at 0.55 scale lower at (36, -186), and 3 or more the full cloud at (38, -198) with the
// glowing bulb inside.
void DrawBalloon(QPainter& p, int stage, double glow)
{
    if (stage <= 0)
        return;
    QColor fill(255, 255, 255);
    auto bubble = [&](QPointF c, double r) {
        QRadialGradient g(c + QPointF(-r * 0.4, -r * 0.4), r * 1.6);
        g.setColorAt(0, fill);
        g.setColorAt(1, QColor(214, 230, 248));
        FillOutlined(p, Ellipse(c, r, r), g, 1.6);
    };
    bubble(QPointF(24, -158), 3.6);
    if (stage == 1)
        return;
    bubble(QPointF(31, -168), 5.8);
    QPointF centre(38, -198);
    double scale = stage == 2 ? 0.55 : 1.0;
    if (stage == 2)
        centre = QPointF(36, -186);
    QPainterPath cloud = Cloud(centre, scale);
    // The gradient's centre and radius are scaled with the cloud so the light falls the same on
    // both sizes.
    QRadialGradient g(centre + QPointF(-14, -16) * scale, 52 * scale);
    g.setColorAt(0, fill);
    g.setColorAt(0.7, QColor(240, 246, 253));
    g.setColorAt(1, QColor(204, 222, 244));
    // The shadow is painted before the fill so it shows only as a soft rim under the cloud's lower
    // right.
    SoftShadow(p, cloud, QPointF(2, 3), 3, QColor(0, 0, 0, 50));
    FillOutlined(p, cloud, g, 2.0);
    if (stage >= 3)
        DrawBulb(p, centre + QPointF(0, -1), glow);
}

}  // namespace

// Halo and rays appear only for glow > 0, their alpha scaled by glow: at 0.5 the halo centre has
// alpha 100, the rays alpha 127 and reach from 14 to 18 pixels out. This branch sets the pen and
// brush without saving them, so later drawing on the same painter sets its own.
void DrawBulb(QPainter& p, QPointF c, double glow)
{
    if (glow > 0) {
        QRadialGradient halo(c, 24);
        halo.setColorAt(0, QColor(255, 240, 140, int(200 * glow)));
        halo.setColorAt(1, QColor(255, 240, 140, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(c, 24, 24);
        p.setPen(QPen(QColor(246, 190, 40, int(255 * glow)), 2.2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 7; ++i) {
            // Seven rays at 30° steps from −180° to 0°; with y pointing down, i = 3 gives −90°,
            // straight up, so the rays fan over the bulb's upper half.
            double a = (-90 + (i - 3) * 30) * M_PI / 180;
            QPointF d(std::cos(a), std::sin(a));
            p.drawLine(c + QPointF(0, -2) + d * 14, c + QPointF(0, -2) + d * (17 + 2 * glow));
        }
    }
    QPainterPath glass = Ellipse(c + QPointF(0, -2), 9.5, 9.5);
    QPainterPath neck;
    neck.addRoundedRect(QRectF(c.x() - 5, c.y() + 2, 10, 8), 2, 2);
    // The glass is a circle merged with the neck rectangle, so one outline runs around both; the
    // metal base is drawn after and overlaps the neck's lower part.
    glass = glass.united(neck).simplified();
    QRadialGradient g(c + QPointF(-3, -6), 14);
    g.setColorAt(0, QColor(255, 255, 230));
    g.setColorAt(0.5, QColor(255, 236, 110));
    g.setColorAt(1, QColor(250, 196, 40));
    FillOutlined(p, glass, g, 1.6);
    QPainterPath base;
    base.addRoundedRect(QRectF(c.x() - 5, c.y() + 8, 10, 6.5), 2, 2);
    FillOutlined(p, base, Vertical(c.y() + 8, c.y() + 14.5, {{0, QColor(214, 218, 228)}, {1, QColor(130, 134, 150)}}),
                 1.4);
    p.save();
    p.setPen(QPen(QColor(120, 124, 140), 1));
    p.drawLine(QPointF(c.x() - 4, c.y() + 10.5), QPointF(c.x() + 4, c.y() + 10.5));
    p.setPen(QPen(QColor(214, 140, 30), 1.3));
    p.drawLine(QPointF(c.x() - 2.5, c.y() + 4), QPointF(c.x() - 1, c.y() - 2));
    p.drawLine(QPointF(c.x() + 2.5, c.y() + 4), QPointF(c.x() + 1, c.y() - 2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(c + QPointF(-4, -6), 2.4, 3.2);
    p.restore();
}

// The head in body coordinates: its centre is at (0, -110).
static void DrawHead(QPainter& p, const GiloPose& pose)
{
    p.save();

    // Ears, behind the head.
    for (int s : {-1, 1}) {
        QPointF c(s * 28.5, -111);
        FillOutlined(p, Ellipse(c, 8.6, 9.2), kSkin, kOutline);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(238, 156, 140));
        p.drawEllipse(c + QPointF(s * 1.2, 0.5), 4.4, 5.2);
    }
    // Tufts of curly hair peeping out under the beret.
    for (int s : {-1, 1}) {
        QPainterPath hair;
        for (int i = 0; i < 3; ++i)
            hair = hair.united(Ellipse(QPointF(s * (22 + i * 2.5), -126 + i * 5), 5, 4.2));
        FillOutlined(p, hair.simplified(), QColor(110, 66, 40), 1.6);
    }

    QPainterPath head = Ellipse(QPointF(0, -110), 30, 29);
    QRadialGradient skin(QPointF(-9, -124), 46);
    skin.setColorAt(0, kSkinLight);
    skin.setColorAt(0.55, kSkin);
    skin.setColorAt(1, kSkinShade);
    FillOutlined(p, head, skin, kOutline);

    // Cheeks.
    for (int s : {-1, 1}) {
        QRadialGradient blush(QPointF(s * 19, -96), 8);
        blush.setColorAt(0, QColor(255, 110, 110, 150));
        blush.setColorAt(1, QColor(255, 110, 110, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(blush);
        p.drawEllipse(QPointF(s * 19, -96), 8, 7);
    }

    // Eyes: big and friendly, with a glint.
    for (int s : {-1, 1}) {
        QPointF c(s * 11, -113);
        QRadialGradient white(c + QPointF(-2, -3), 12);
        white.setColorAt(0, QColor(255, 255, 255));
        white.setColorAt(1, QColor(222, 230, 240));
        FillOutlined(p, Ellipse(c, 8, 10), white, 1.8);
        // look moves the pupil by 2.6 pixels per unit; the default (0, 1) sets it 2.6 pixels down.
        QPointF pupil = c + QPointF(pose.look.x() * 2.6, pose.look.y() * 2.6);
        QRadialGradient iris(pupil + QPointF(-1, -1), 6.6);
        iris.setColorAt(0, QColor(70, 110, 170));
        iris.setColorAt(0.55, QColor(30, 46, 84));
        iris.setColorAt(1, QColor(18, 20, 34));
        p.setPen(Qt::NoPen);
        p.setBrush(iris);
        p.drawEllipse(pupil, 5.6, 6.3);
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(pupil + QPointF(-1.8, -2.2), 1.9, 1.9);
        p.drawEllipse(pupil + QPointF(2.0, 2.2), 0.9, 0.9);
        // Relaxed upper lids make the look friendly rather than startled.
        QPainterPath eye = Ellipse(c, 8, 10);
        // The lid ellipse drops 6 pixels per unit of lid: at 0 its lower edge is 5.5 pixels above
        // the eye's centre, at the default 0.1 it is 4.9, and at 1 it is 0.5 below, about half the
        // 10-pixel eye radius; intersecting with the eye keeps the lid inside it.
        QPainterPath lid = Ellipse(c + QPointF(0, -14.5 + pose.lid * 6), 11, 9);
        lid = lid.intersected(eye);
        p.setBrush(Vertical(c.y() - 10, c.y() - 2, {{0, kSkinLight}, {1, kSkin}}));
        p.drawPath(lid);
        p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The eye's ink outline is drawn again after the lid so the lid's fill does not cover it.
        p.drawPath(eye);
        p.save();
        p.setClipPath(eye);
        p.setPen(QPen(WithAlpha(kInk, 200), 1.2, Qt::SolidLine, Qt::RoundCap));
        // The rectangle is the lid ellipse's bounding box; its lower half-arc, clipped to the eye,
        // draws the edge of the lid.
        p.drawArc(QRectF(c.x() - 11, c.y() - 14.5 + pose.lid * 6 - 9, 22, 18), 180 * 16, 180 * 16);
        p.restore();
        // Brows.
        p.setPen(QPen(QColor(104, 62, 38), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath brow(QPointF(s * 11 - 6, -127));
        brow.quadTo(QPointF(s * 11 + s * 1, -131.5), QPointF(s * 11 + 6, -127.5));
        p.drawPath(brow);
    }

    // Nose.
    QRadialGradient nose(QPointF(-2, -104), 9);
    nose.setColorAt(0, QColor(255, 196, 170));
    nose.setColorAt(1, QColor(230, 140, 110));
    FillOutlined(p, Ellipse(QPointF(0, -101), 6.5, 5.4), nose, 1.8);

    // Mouth under the moustache.
    if (pose.openSmile) {
        QPainterPath mouth(QPointF(-8.5, -89));
        mouth.quadTo(QPointF(0, -74), QPointF(8.5, -89));
        mouth.quadTo(QPointF(0, -86), QPointF(-8.5, -89));
        FillOutlined(p, mouth, QColor(156, 36, 52), 1.8);
        p.save();
        p.setClipPath(mouth);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(248, 120, 130));
        p.drawEllipse(QPointF(1, -79.5), 5.5, 4);
        p.restore();
    } else {
        // The tongue is drawn before the smile line, so the line crosses over it and it seems to
        // poke out at the mouth's right corner.
        if (pose.tongue) {
            QPainterPath tongue = Ellipse(QPointF(6, -81.5), 3.0, 3.6);
            FillOutlined(p, tongue, QColor(246, 112, 124), 1.5);
        }
        p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath smile(QPointF(-9, -87.5));
        smile.quadTo(QPointF(0, -79), QPointF(9, -87.5));
        p.drawPath(smile);
    }

    // Moustache: two curls.
    for (int s : {-1, 1}) {
        // Each curl starts and ends on the centre line, mirrored by s, and is drawn after the
        // mouth so it overlaps the mouth's top.
        QPainterPath lobe(QPointF(0, -97.5));
        lobe.cubicTo(QPointF(s * 6, -100.5), QPointF(s * 15, -99.5), QPointF(s * 17.5, -93));
        lobe.cubicTo(QPointF(s * 18.5, -89.5), QPointF(s * 15, -87.5), QPointF(s * 13, -90.5));
        lobe.cubicTo(QPointF(s * 9.5, -93.5), QPointF(s * 4.5, -92.5), QPointF(0, -92.5));
        lobe.closeSubpath();
        FillOutlined(p, lobe, QColor(112, 68, 42), 1.6);
    }

    // Beret with its stalk.
    QPainterPath band = Ellipse(QPointF(-1, -131), 27, 6);
    FillOutlined(p, band, QColor(150, 28, 40), kOutline);
    // The beret top is tilted 8° counter-clockwise on screen; the stalk is painted before it so
    // the felt covers the stalk's base.
    QPainterPath top = Rotated(Ellipse(QPointF(4, -139), 33, 13.5), QPointF(4, -139), -8);
    QPainterPath stalk;
    stalk.addRoundedRect(QRectF(5, -158, 4.5, 9), 2, 2);
    stalk = Rotated(stalk, QPointF(7, -150), 12);
    FillOutlined(p, stalk, QColor(176, 34, 48), 1.6);
    QRadialGradient felt(QPointF(-6, -148), 40);
    felt.setColorAt(0, QColor(246, 104, 108));
    felt.setColorAt(0.6, kBeret);
    felt.setColorAt(1, QColor(168, 30, 44));
    FillOutlined(p, top, felt, kOutline);
    p.setPen(QPen(QColor(255, 180, 176, 150), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // A pale arc on the felt's upper left acts as its highlight.
    p.drawArc(QRectF(-22, -150, 34, 14), 100 * 16, 60 * 16);
    p.restore();
}

void DrawGiloHead(QPainter& p, const GiloPose& pose)
{
    p.save();
    // Moves the head's centre at (0, -110) onto the origin, as DrawGiloHead promises.
    p.translate(0, 110);
    DrawHead(p, pose);
    p.restore();
}

void DrawGilo(QPainter& p, const GiloPose& pose)
{
    p.save();
    // Shadow on the floor.
    QRadialGradient shadow(QPointF(0, 0), 36);
    shadow.setColorAt(0, QColor(0, 0, 0, 110));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    // The floor shadow, legs and shoes are drawn before the bob shift, so they stay on the floor
    // while the body above moves.
    p.drawEllipse(QPointF(2, -1), 38, 7);

    // Legs and shoes.
    for (int s : {-1, 1}) {
        QPainterPath leg;
        // Legs reach from y −26 to −4; the shoes drawn next cover their feet and the smock's hem
        // covers their tops.
        leg.addRoundedRect(QRectF(s * 10 - 5.5, -26, 11, 22), 4, 4);
        FillOutlined(p, leg, Vertical(-26, -4, {{0, kTrousers}, {1, Darker(kTrousers, 0.25)}}), kOutline);
    }
    for (int s : {-1, 1}) {
        QPainterPath shoe(QPointF(s * 4, -2));
        shoe.cubicTo(QPointF(s * 3, -9), QPointF(s * 12, -11), QPointF(s * 18, -8));
        shoe.cubicTo(QPointF(s * 25, -6), QPointF(s * 25, 0), QPointF(s * 19, 0.5));
        shoe.lineTo(QPointF(s * 6, 0.5));
        shoe.quadTo(QPointF(s * 3.5, 0.5), QPointF(s * 4, -2));
        FillOutlined(p, shoe, Vertical(-11, 1, {{0, Lighter(kShoe, 0.25)}, {1, Darker(kShoe, 0.2)}}), kOutline);
        p.setPen(QPen(QColor(255, 230, 200, 140), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(s * 11, -8), QPointF(s * 17, -7.5));
    }

    // A positive bob moves the upper body down, towards the feet.
    p.translate(0, pose.bob);

    // The smock, flaring to a wavy hem.
    QPainterPath smock(QPointF(-15, -84));
    smock.cubicTo(QPointF(-22, -82), QPointF(-26, -77), QPointF(-27, -70));
    smock.cubicTo(QPointF(-30, -55), QPointF(-35, -36), QPointF(-37, -23));
    smock.quadTo(QPointF(-28, -15), QPointF(-18, -20));
    smock.quadTo(QPointF(-9, -14), QPointF(0, -19));
    smock.quadTo(QPointF(9, -14), QPointF(18, -20));
    smock.quadTo(QPointF(28, -15), QPointF(37, -23));
    smock.cubicTo(QPointF(35, -36), QPointF(30, -55), QPointF(27, -70));
    smock.cubicTo(QPointF(26, -77), QPointF(22, -82), QPointF(15, -84));
    smock.quadTo(QPointF(0, -80), QPointF(-15, -84));
    smock.closeSubpath();
    QLinearGradient cloth(QPointF(-30, -70), QPointF(34, -24));
    cloth.setColorAt(0, QColor(255, 253, 246));
    cloth.setColorAt(0.6, kSmock);
    cloth.setColorAt(1, kSmockShade);
    FillOutlined(p, smock, cloth, kOutline);
    p.save();
    // Clipping to the smock keeps the folds, splashes and pocket inside the cloth.
    p.setClipPath(smock);
    // Folds and a few splashes of paint: he is a working painter.
    p.setPen(QPen(WithAlpha(kSmockShade, 230), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-12, -60), QPointF(-18, -24));
    p.drawLine(QPointF(10, -58), QPointF(16, -24));
    const std::tuple<double, double, double, QColor> splashes[] = {
        {-13, -44, 3.6, QColor(226, 60, 60)}, {12, -64, 2.8, QColor(44, 118, 214)},
        {19, -36, 3.2, QColor(250, 200, 40)}, {-22, -30, 2.4, QColor(64, 176, 86)},
        {-5, -27, 1.8, QColor(44, 118, 214)}, {4, -50, 1.6, QColor(226, 60, 60)},
    };
    p.setPen(Qt::NoPen);
    // Each splash is an ellipse plus a small drop to its lower right, both scaled by its radius.
    for (auto& [x, y, r, colour] : splashes) {
        p.setBrush(colour);
        p.drawEllipse(QPointF(x, y), r, r * 0.85);
        p.drawEllipse(QPointF(x + r * 0.9, y + r * 0.7), r * 0.35, r * 0.35);
    }
    // Pocket with a spare brush.
    p.setPen(QPen(QColor(60, 110, 180), 3, Qt::SolidLine, Qt::RoundCap));
    // The spare brush's handle is drawn first and starts inside the pocket rectangle, so the
    // pocket hides its lower end.
    p.drawLine(QPointF(-19, -42), QPointF(-23, -55));
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(QColor(238, 232, 218));
    p.drawRoundedRect(QRectF(-27, -44, 14, 11), 2, 2);
    p.restore();

    // Neckerchief bow in the accent blue.
    QPainterPath bow;
    // Two wings share the knot point (0, -81); the knot circle is painted over their meeting
    // point.
    bow.moveTo(0, -81);
    bow.lineTo(-13, -88);
    bow.quadTo(-15.5, -81, -13, -74);
    bow.closeSubpath();
    bow.moveTo(0, -81);
    bow.lineTo(13, -88);
    bow.quadTo(15.5, -81, 13, -74);
    bow.closeSubpath();
    FillOutlined(p, bow, Vertical(-88, -74, {{0, kAccentLight}, {1, kAccent}}), 1.8);
    FillOutlined(p, Ellipse(QPointF(0, -81), 4.2, 4.2), kAccentLight, 1.6);

    // Left arm with the palette (taking paint: held before him).
    if (pose.paletteInFront) {
        QPointF hand(-22, -46);
        DrawSleeve(p, ArmPath(kLeftShoulder, hand, -1, 5));
        DrawPalette(p, QPointF(-9, -50), -12, false);
        DrawFist(p, hand);
    } else {
        QPointF hand(-27, -50);
        DrawSleeve(p, ArmPath(kLeftShoulder, hand, -1, 4));
        DrawPalette(p, QPointF(-22, -43), 68, false);
        DrawFist(p, hand);
    }

    // Right arm: resting, waving or painting.
    switch (pose.arm) {
    case GiloPose::Arm::Rest:
        DrawSleeve(p, ArmPath(kRightShoulder, pose.hand, 1, 5));
        DrawFist(p, pose.hand);
        break;
    case GiloPose::Arm::Raised: {
        // An elbow of (0, 0) means no elbow was given: a single bowed sleeve ends 4 pixels short
        // of the hand so the open hand covers its end.
        if (pose.elbow.isNull()) {
            QPointF shoulderToHand = pose.hand - kRightShoulder;
            DrawSleeve(p, ArmPath(kRightShoulder, pose.hand - Normalized(shoulderToHand) * 4, 1, 9));
        } else {
            // Upper arm and forearm, rounded at the elbow.
            QPointF wrist = pose.hand - Normalized(pose.hand - pose.elbow) * 4;
            QPainterPath arm(kRightShoulder);
            // The sleeve runs straight to two thirds of the way from shoulder to elbow, curves
            // through the elbow to one third of the way towards the wrist, then runs straight on.
            arm.lineTo((kRightShoulder + pose.elbow * 2) / 3);
            arm.quadTo(pose.elbow, (pose.elbow * 2 + wrist) / 3);
            arm.lineTo(wrist);
            DrawSleeve(p, arm);
        }
        // The fingers point along the line from (32, -66), a point just out from the shoulder, to
        // the hand, so the hand opens away from the body.
        DrawOpenHand(p, pose.hand, pose.hand - (kRightShoulder + QPointF(12, 8)));
        break;
    }
    case GiloPose::Arm::Brush:
        DrawSleeve(p, ArmPath(kRightShoulder, pose.hand, 1, 7));
        // The brush is painted before the fist so the fingers close over its handle.
        DrawBrush(p, pose.hand, pose.brushTip);
        DrawFist(p, pose.hand);
        break;
    }

    // The head comes last in the bobbed layer, covering the shoulders and the top of the bow.
    DrawHead(p, pose);
    p.restore();

    // The balloon is drawn after restore, outside the bob shift, so it stays still while the body
    // bobs.
    DrawBalloon(p, pose.balloon, pose.glow);
}

}  // namespace artgen
