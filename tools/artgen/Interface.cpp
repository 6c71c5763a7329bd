/*
 * Renders every bitmap of the main screen and returns them as one Interface. DrawInterface paints
 * the full background first, and each later element is flattened over a crop of it taken where
 * that element sits on screen. The Gilo frames are flattened over a copy of the background with
 * the first easel already keyed onto it. The tip box also yields a pressed OK patch that is cut
 * from the finished box. InterfaceOutputs pairs each image with its bitmap file name, and MockStep
 * builds a preview of every wizard step from these same images using Blit's black colour key.
 */
#include "Art.h"
#include "Gilo.h"

#include <QRadialGradient>

#include <cmath>

// The main screen: the studio background, buttons, wells, arrows, Exit, the easels, Gilo's
// frames and his tip box. Positions are those of the screen's layout table, so each element
// can be blended over what lies beneath it on the screen.

namespace artgen {

namespace {

// The picture window. DrawBackground paints the studio inside it, and the beams, props, pool,
// vignette and inner shadow are all clipped to it.
const QRect kPictureArea(40, 17, 615, 405);  // (40, 17)-(655, 422)
// Screen top-left corner of each waving frame. Every frame is 150x262 and is matted against the
// screen at this same spot.
const QPoint kGiloWaveAt(54, 173);
// Screen top-left corner of each painting frame. Every frame is 119x176, smaller than the waving
// frames because there is no raised arm or balloon to fit.
const QPoint kGiloPaintAt(64, 233);
const QPoint kEaselAt(104, 213);
// DrawGiloFrame shifts the painter by this point minus the frame's corner. The waving frames get
// an origin of (50, 231) and the painting frames (40, 171), so Gilo stands on one spot whichever
// set is shown.
const QPoint kGiloFeet(104, 404);  // on the screen, for every frame
// Mid tone of the panel gradient. DrawInterface also passes it as the matte for both button
// images, which are flattened over this flat colour instead of a background crop.
const QColor kPanel(14, 28, 52);

// Every matte passed to FlattenOver comes from here. The rectangle must match the element's size
// and screen position, or its edges will blend against the wrong pixels.
QImage Crop(const QImage& image, QPoint at, QSize size) { return image.copy(QRect(at, size)); }

// Dark walnut planks around the gilded frame.
QColor WoodAt(int x, int y)
{
    // Rows split into 46-pixel planks, offset by 3. For example, y = 40 gives plank 0 and y = 43
    // gives plank 1.
    int plank = (y + 3) / 46;
    // Each plank's noise is sampled 137 units further along, so neighbouring planks do not repeat
    // the same grain.
    double fx = x + plank * 137.0;
    double warp = ValueNoise(fx * 0.012, y * 0.09, 11 + plank) * 6.0;
    // A sine across the rows makes the growth rings. Noise, plus the warp scaled by 3, bends them
    // so they do not run straight.
    double ring = 0.5 + 0.5 * std::sin((y + warp * 3) * 0.55 + ValueNoise(fx * 0.02, y * 0.2, 5) * 5);
    double fibre = ValueNoise(fx * 0.6, y * 0.05 + plank, 7);
    // The weights add to 1, so t stays in the range of the inputs and the colour stays between the
    // two browns.
    double t = 0.55 * ring + 0.45 * fibre;
    QColor c = Mix(QColor(58, 34, 22), QColor(104, 64, 38), t);
    // The first two rows of each plank form the dark seam. For y = 43 and y = 44, (y + 3) % 46
    // gives 0 and 1.
    if ((y + 3) % 46 < 2)
        c = Darker(c, 0.45);
    return c;
}

QImage DrawBackground()
{
    // Covers the whole 700x560 screen and is opaque, so every other element can be cropped from it
    // as a matte.
    QImage bg(700, 560, QImage::Format_RGB32);
    for (int y = 0; y < bg.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bg.scanLine(y));
        for (int x = 0; x < bg.width(); ++x)
            line[x] = WoodAt(x, y).rgb();
    }

    QPainter p;
    BeginPaint(p, bg);

    // The studio behind the picture area: a calm dusky wall with a soft skylight and a floor.
    const QRectF area = kPictureArea;
    p.fillRect(area,
               Vertical(area.top(), area.bottom(),
                        {{0, QColor(44, 56, 84)}, {0.6, QColor(34, 44, 68)}, {1, QColor(28, 36, 56)}}));
    // A white overlay whose alpha stays low, from 0 to about 15 out of 255, so it only lifts the
    // wall slightly.
    QImage texture(kPictureArea.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < texture.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(texture.scanLine(y));
        for (int x = 0; x < texture.width(); ++x) {
            // Faint plaster and wide panel stripes, quiet enough for any picture.
            double n = ValueNoise(x * 0.08, y * 0.08, 3) * 0.6 + Hash01(x, y, 9) * 0.4;
            // Alternate 48-pixel columns get 5 more alpha. Columns 0–47 are plain, 48–95 are
            // lighter, and so on.
            int stripe = (x / 48) % 2;
            int a = int(10 * n) + stripe * 5;
            line[x] = qPremultiply(qRgba(255, 255, 255, a));
        }
    }
    p.drawImage(kPictureArea.topLeft(), texture);
    // Faint cool light centred high in the picture area. Its alpha of 46 fades to 0 at radius 420.
    QRadialGradient light(QPointF(380, 150), 420);
    light.setColorAt(0, QColor(120, 150, 200, 46));
    light.setColorAt(1, QColor(120, 150, 200, 0));
    p.fillRect(area, light);
    // Skylight beams from the upper left.
    p.save();
    p.setClipRect(area);
    // Three slanted quads start at x0 = 120, 215 and 310 on the top edge and widen toward the
    // floor at y = 380. The clip set just above keeps them inside the picture window.
    for (int i = 0; i < 3; ++i) {
        QPainterPath beam;
        double x0 = 120 + i * 95;
        beam.moveTo(x0, 17);
        beam.lineTo(x0 + 55, 17);
        beam.lineTo(x0 + 290, 380);
        beam.lineTo(x0 + 170, 380);
        beam.closeSubpath();
        QLinearGradient g(QPointF(x0, 17), QPointF(x0 + 200, 380));
        g.setColorAt(0, QColor(200, 220, 255, 22));
        g.setColorAt(1, QColor(200, 220, 255, 0));
        p.fillPath(beam, g);
    }
    // Skirting board and floorboards.
    const double floorTop = 378;
    // Skirting board: a 9-pixel band just above floorTop, with a highlight line drawn half a pixel
    // inside its top.
    p.fillRect(QRectF(40, floorTop - 9, 615, 9),
               Vertical(floorTop - 9, floorTop, {{0, QColor(58, 70, 100)}, {1, QColor(30, 38, 58)}}));
    p.setPen(QPen(QColor(110, 128, 168, 140), 1));
    p.drawLine(QPointF(40, floorTop - 8.5), QPointF(655, floorTop - 8.5));
    p.fillRect(QRectF(40, floorTop, 615, 422 - floorTop),
               Vertical(floorTop, 422, {{0, QColor(72, 52, 40)}, {1, QColor(92, 64, 44)}}));
    p.setPen(QPen(QColor(40, 26, 20, 150), 1));
    // Floorboard joints fan out from x = 347, near the picture's centre. They are 30 apart at the
    // top and 48 at the bottom, which gives perspective. Lines whose ends fall outside the window
    // are cut by the clip.
    for (int i = -12; i <= 12; ++i) {
        double xTop = 347 + i * 30, xBottom = 347 + i * 48;
        p.drawLine(QPointF(xTop, floorTop), QPointF(xBottom, 422));
    }
    p.setPen(QPen(QColor(150, 110, 80, 70), 1));
    p.drawLine(QPointF(40, 394.5), QPointF(655, 394.5));
    p.drawLine(QPointF(40, 410.5), QPointF(655, 410.5));
    // Studio props in the dim corners, quiet enough to sit under any picture: canvases leaning
    // on the wall behind Gilo, and a stool with a jar of brushes on the right.
    {
        const QColor dimWood(66, 50, 42), dimCanvas(82, 86, 98), dimInk(18, 20, 30);
        // Draws one canvas seen from behind, rotated about its foot. The back is filled, then a
        // stretcher bar is drawn 2 units in from its edge.
        auto leaning = [&](QPointF foot, double w, double h, double tilt, QColor face) {
            p.save();
            p.translate(foot);
            p.rotate(tilt);
            QPainterPath back;
            back.addRect(QRectF(-w / 2, -h, w, h));
            FillOutlined(p, back, Vertical(-h, 0, {{0, Lighter(face, 0.06)}, {1, Darker(face, 0.2)}}), 1.2, dimInk);
            p.setPen(QPen(dimWood, 2.4));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(-w / 2 + 2, -h + 2, w - 4, h - 4));
            p.restore();
        };
        // Both canvases tilt back to the left by 7 and 4 degrees. The second is smaller and stands
        // in front of the first.
        leaning(QPointF(74, 384), 52, 74, -7, dimCanvas);
        leaning(QPointF(96, 386), 44, 60, -4, QColor(70, 78, 92));
        // Stool and jar.
        QPointF seat(612, 338);
        // Each leg is drawn twice, a 5-wide ink stroke under a 3-wide wood stroke, which leaves a
        // 1-pixel outline.
        p.setPen(QPen(dimInk, 5, Qt::SolidLine, Qt::RoundCap));
        for (double dx : {-16.0, 16.0})
            p.drawLine(seat + QPointF(dx * 0.8, 4), seat + QPointF(dx * 1.2, 50));
        p.setPen(QPen(dimWood, 3, Qt::SolidLine, Qt::RoundCap));
        for (double dx : {-16.0, 16.0})
            p.drawLine(seat + QPointF(dx * 0.8, 4), seat + QPointF(dx * 1.2, 50));
        p.drawLine(seat + QPointF(-15, 30), seat + QPointF(15, 30));
        QPainterPath top;
        top.addRoundedRect(QRectF(seat.x() - 24, seat.y() - 4, 48, 8), 3, 3);
        FillOutlined(p, top, Vertical(seat.y() - 4, seat.y() + 4, {{0, Lighter(dimWood, 0.1)}, {1, dimWood}}), 1.2,
                     dimInk);
        const QColor handles[] = {QColor(90, 60, 56), QColor(56, 70, 100), QColor(96, 86, 50)};
        // Three brushes fan out of the jar. Each base steps 4 across, and each tip leans (i - 1) *
        // 7 sideways and rises 26 + 3i. The jar is drawn afterwards, so it hides the handle ends.
        for (int i = 0; i < 3; ++i) {
            QPointF base = seat + QPointF(-4 + i * 4, -12);
            QPointF tip = base + QPointF((i - 1) * 7, -26 - i * 3);
            p.setPen(QPen(dimInk, 3.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(base, tip);
            p.setPen(QPen(handles[i], 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(base, tip);
        }
        QPainterPath jar;
        jar.addRoundedRect(QRectF(seat.x() - 10, seat.y() - 22, 20, 18), 4, 4);
        FillOutlined(p, jar, Vertical(seat.y() - 22, seat.y() - 4, {{0, QColor(74, 92, 112)}, {1, QColor(48, 60, 78)}}),
                     1.2, dimInk);
        p.setPen(QPen(QColor(120, 140, 170, 90), 1.2));
        p.drawLine(QPointF(seat.x() - 6, seat.y() - 19), QPointF(seat.x() - 6, seat.y() - 8));
    }
    // A soft pool of light on the floor where Gilo works, and a vignette.
    QRadialGradient pool(QPointF(160, 404), 140);
    // A warm pool of light limited to the floor strip, centred near where Gilo stands.
    pool.setColorAt(0, QColor(255, 220, 170, 40));
    pool.setColorAt(1, QColor(255, 220, 170, 0));
    p.fillRect(QRectF(40, floorTop, 615, 422 - floorTop), pool);
    QRadialGradient vignette(QPointF(347, 219), 420);
    // The vignette stays clear out to 55% of its radius and darkens to alpha 90 at the edge, so
    // only the corners dim.
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 90));
    p.fillRect(area, vignette);
    // Inner shadow cast by the frame.
    for (int i = 0; i < 10; ++i) {
        // Ten nested one-pixel rectangles step inward. Their alpha falls from 70 to 7, giving a
        // soft shadow under the frame's inner edge.
        p.setPen(QPen(QColor(0, 0, 0, 70 - i * 7), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(40.5 + i, 17.5 + i, 614 - 2 * i, 404 - 2 * i));
    }
    // Releases the picture-area clip set before the beams. Everything from here on is drawn over
    // the wood as well.
    p.restore();

    // The control panel: dark navy leather inset in the wood, with a gold trim; its top edge
    // runs under the frame, so the status text's band is plain dark leather.
    const QRectF panel(8.5, 426.5, 683, 129);
    QPainterPath panelPath;
    panelPath.addRoundedRect(panel, 10, 10);
    SoftShadow(p, panelPath, QPointF(0, 2), 4, QColor(0, 0, 0, 140));
    p.fillPath(
        panelPath,
        Vertical(panel.top(), panel.bottom(), {{0, QColor(18, 36, 66)}, {0.35, kPanel}, {1, QColor(10, 20, 38)}}));
    // A leather grain overlay sized to the panel's pixel-aligned bounds. It is drawn clipped to
    // the rounded path, so its square corners never show.
    QImage leather(panel.toAlignedRect().size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < leather.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(leather.scanLine(y));
        for (int x = 0; x < leather.width(); ++x) {
            double n = ValueNoise(x * 0.35, y * 0.35, 21);
            line[x] = qPremultiply(qRgba(255, 255, 255, int(9 * n)));
        }
    }
    p.save();
    p.setClipPath(panelPath);
    p.drawImage(panel.toAlignedRect().topLeft(), leather);
    // Stitching along the edge.
    QPen stitch(QColor(120, 150, 200, 90), 1, Qt::DashLine);
    stitch.setDashPattern({3, 3});
    p.setPen(stitch);
    p.setBrush(Qt::NoBrush);
    // Stitching runs 5 units inside the panel edge, with corner radius 7 to match the panel's 10.
    p.drawRoundedRect(panel.adjusted(5, 5, -5, -5), 7, 7);
    p.restore();
    p.setPen(QPen(QColor(226, 176, 80), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panelPath);

    // Gilded frame moulding around the picture area.
    const QRectF frame(27.5, 5.5, 641, 430);
    QPainterPath moulding;
    moulding.addRoundedRect(frame, 6, 6);
    QPainterPath window;
    window.addRect(area);
    // The moulding becomes a ring: a rounded rectangle with the picture window cut out. Its shadow
    // and gold fill then never touch the picture.
    moulding = moulding.subtracted(window);
    SoftShadow(p, moulding, QPointF(3, 4), 5, QColor(0, 0, 0, 120));
    QLinearGradient gold(frame.topLeft(), frame.bottomRight());
    gold.setColorAt(0, QColor(252, 222, 140));
    gold.setColorAt(0.35, QColor(214, 160, 64));
    gold.setColorAt(0.55, QColor(246, 206, 112));
    gold.setColorAt(1, QColor(150, 96, 30));
    FillOutlined(p, moulding, gold, 1.4, QColor(70, 40, 14));
    // Bevels: a bright ridge and a dark cove around the picture.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 240, 190, 170), 1.6));
    // The bright ridge follows the outer rounded edge 4 units in. The three square rectangles that
    // follow sit 5, 2.5 and 0.75 units outside the picture window.
    p.drawRoundedRect(frame.adjusted(4, 4, -4, -4), 4, 4);
    p.setPen(QPen(QColor(120, 70, 20, 200), 2));
    p.drawRect(area.adjusted(-5, -5, 5, 5));
    p.setPen(QPen(QColor(255, 232, 160, 200), 1));
    p.drawRect(area.adjusted(-2.5, -2.5, 2.5, 2.5));
    p.setPen(QPen(QColor(60, 34, 10), 1.5));
    p.drawRect(area.adjusted(-0.75, -0.75, 0.75, 0.75));
    // Corner rosettes.
    for (QPointF c : {frame.topLeft() + QPointF(7, 6), frame.topRight() + QPointF(-7, 6),
                      frame.bottomLeft() + QPointF(7, -6), frame.bottomRight() + QPointF(-7, -6)}) {
        // The gradient centre sits up and to the left of each rosette, so the highlight appears
        // lit from the top left.
        QRadialGradient g(c + QPointF(-1.5, -1.5), 6);
        g.setColorAt(0, QColor(255, 246, 210));
        g.setColorAt(1, QColor(190, 130, 50));
        FillOutlined(
            p,
            [&] {
                QPainterPath r;
                r.addEllipse(c, 4.5, 4.5);
                return r;
            }(),
            g, 1, QColor(90, 50, 16));
    }

    // Decoration in the panel's left corner: a palette with brushes.
    {
        p.save();
        // The palette is drawn in a frame moved to (66, 512) and turned 12 degrees anticlockwise,
        // so its coordinates are centred on the board.
        p.translate(66, 512);
        p.rotate(-12);
        QPainterPath board;
        board.addEllipse(QPointF(0, 0), 44, 31);
        QPainterPath hole;
        hole.addEllipse(QPointF(-22, 12), 7, 6);
        QPainterPath notch;
        notch.addEllipse(QPointF(-44, 14), 11, 9);
        // A thumb hole and an edge notch are cut out, so the wood underneath shows through both.
        board = board.subtracted(hole).subtracted(notch);
        SoftShadow(p, board, QPointF(2, 3), 4, QColor(0, 0, 0, 150));
        QLinearGradient wood(QPointF(-40, -30), QPointF(40, 30));
        wood.setColorAt(0, QColor(232, 196, 138));
        wood.setColorAt(1, QColor(176, 124, 70));
        FillOutlined(p, board, wood, 1.6, QColor(70, 40, 18));
        const std::tuple<double, double, QColor> blobs[] = {
            {-16, -16, QColor(226, 52, 52)}, {2, -20, QColor(252, 210, 48)},  {20, -14, QColor(44, 118, 214)},
            {28, 4, QColor(64, 176, 86)},    {14, 18, QColor(250, 250, 246)}, {-4, 2, QColor(150, 70, 180)},
        };
        for (auto& [x, y, colour] : blobs) {
            // Each paint blob's highlight is offset by (-2, -2), matching the rosettes' light
            // direction.
            QRadialGradient g(QPointF(x - 2, y - 2), 9);
            g.setColorAt(0, Lighter(colour, 0.5));
            g.setColorAt(1, colour);
            QPainterPath blob;
            blob.addEllipse(QPointF(x, y), 7.5, 6);
            FillOutlined(p, blob, g, 1, Darker(colour, 0.5));
        }
        // Restored before the brushes, so the brush end points below are screen coordinates.
        p.restore();
        // Two brushes lying across it.
        auto brush = [&](QPointF from, QPointF to, QColor handle, QColor paint) {
            // d is the unit direction from the handle end to the tip. The pieces are laid back
            // from the tip along it: the handle up to 16 units short, a metal ferrule from 16 to
            // 9, and the paint from 9 to 3.
            QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
            p.setPen(QPen(QColor(10, 10, 20), 7, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(from, to - d * 12);
            p.setPen(QPen(handle, 5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(from, to - d * 16);
            p.setPen(QPen(QColor(200, 204, 214), 5.5, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(to - d * 16, to - d * 9);
            p.setPen(QPen(paint, 5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(to - d * 9, to - d * 3);
        };
        // The two brushes cross over the palette. The second is drawn on top of the first.
        brush(QPointF(22, 548), QPointF(116, 486), QColor(40, 96, 168), QColor(226, 52, 52));
        brush(QPointF(30, 474), QPointF(112, 540), QColor(176, 62, 48), QColor(252, 210, 48));
    }

    // A round recess for the Exit button.
    {
        QPainterPath ring;
        // Centred at (646, 514), the middle of the 50x50 Exit image blitted at (621, 489). The
        // radius of 24.5 lets the button cover the recess.
        ring.addEllipse(QPointF(646, 514), 24.5, 24.5);
        p.fillPath(ring, Vertical(489, 539, {{0, QColor(6, 12, 24)}, {1, QColor(30, 48, 80)}}));
        p.setPen(QPen(QColor(226, 176, 80, 150), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(ring);
    }
    p.end();
    return bg;
}

// A keycap button: a face over a darker base; pressed, the face sinks into the base.
QImage DrawButton(int width, bool pressed, QColor matte)
{
    // The height is fixed at 41. DrawInterface asks for width 125 for the raised button and 124
    // for the pressed one.
    QImage art = Canvas(width, 41);
    QPainter p;
    BeginPaint(p, art);
    // Corners small enough that the run-time label rectangles stay on the button's face.
    const double r = 7;
    QRectF base(0.5, 2.5, width - 1, 38);
    QPainterPath basePath;
    basePath.addRoundedRect(base, r, r);
    FillOutlined(p, basePath, Vertical(2, 41, {{0, QColor(0, 30, 62)}, {1, QColor(0, 18, 40)}}), 1.2,
                 QColor(4, 12, 26));
    // The raised face spans y = 1 to 35. The pressed face spans y = 4 to 39, so it drops 3 units
    // and shows no base below it.
    QRectF face = pressed ? QRectF(1.5, 4.0, width - 3, 35) : QRectF(1.5, 1.0, width - 3, 34);
    QPainterPath facePath;
    facePath.addRoundedRect(face, r - 1, r - 1);
    if (pressed) {
        FillOutlined(p, facePath,
                     Vertical(face.top(), face.bottom(),
                              {{0, QColor(0, 48, 92)}, {0.5, QColor(0, 70, 128)}, {1, QColor(6, 88, 156)}}),
                     1.0, QColor(0, 26, 56));
        // The rim's shadow along the top inside edge.
        p.save();
        // The clip keeps the 6-unit top shadow inside the face's rounded corners.
        p.setClipPath(facePath);
        p.fillRect(QRectF(face.left(), face.top(), face.width(), 6),
                   Vertical(face.top(), face.top() + 6, {{0, QColor(0, 0, 0, 110)}, {1, QColor(0, 0, 0, 0)}}));
        p.restore();
    } else {
        FillOutlined(p, facePath,
                     Vertical(face.top(), face.bottom(),
                              {{0, QColor(36, 124, 204)}, {0.45, QColor(0, 86, 154)}, {1, QColor(0, 64, 120)}}),
                     1.0, QColor(0, 26, 56));
        // Glossy highlight over the upper half and a light rim.
        QPainterPath gloss;
        // The gloss covers the top 42% of the face, 3 units in from each side.
        gloss.addRoundedRect(QRectF(face.left() + 3, face.top() + 2, face.width() - 6, face.height() * 0.42), r - 3,
                             r - 3);
        p.fillPath(gloss,
                   Vertical(face.top() + 2, face.top() + 2 + face.height() * 0.42,
                            {{0, QColor(255, 255, 255, 64)}, {1, QColor(255, 255, 255, 10)}}));
        p.setPen(QPen(QColor(150, 200, 250, 150), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(face.adjusted(1, 1, -1, -1), r - 2, r - 2);
    }
    // A thin gold edge ties the buttons to the frame and the panel trim.
    p.setPen(QPen(QColor(226, 176, 80, pressed ? 110 : 170), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(face.adjusted(-0.5, -0.5, 0.5, 0.5), r - 0.5, r - 0.5);
    p.end();
    // Here FlattenOver gets a colour, not an image, so the button is matted against flat panel
    // colour rather than a background crop.
    return FlattenOver(art, matte);
}

QImage DrawWell(const QImage& matte)
{
    // The size matches the 133x43 crop taken at (284, 509) in DrawInterface.
    QImage art = Canvas(133, 43);
    QPainter p;
    BeginPaint(p, art);
    QRectF slot(0.5, 0.5, 132, 42);
    QPainterPath path;
    path.addRoundedRect(slot, 12, 12);
    p.fillPath(path, Vertical(0, 43, {{0, QColor(2, 8, 18)}, {0.5, QColor(8, 18, 34)}, {1, QColor(20, 36, 62)}}));
    p.save();
    // The slot's outline is stroked 3 units lower and clipped to the slot. Only its top part lands
    // inside, which makes a shadow under the top lip.
    p.setClipPath(path);
    p.setPen(QPen(QColor(0, 0, 0, 160), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(slot.adjusted(0, 0, 0, 3), 12, 12);
    p.restore();
    p.setPen(QPen(QColor(120, 150, 200, 110), 1));
    // Qt arc angles are in sixteenths of a degree. Starting at 200° and spanning 140°, the arc
    // runs along the lower part of the ellipse, as a light catch on the well's bottom lip.
    p.drawArc(QRectF(1, 18, 131, 24), 200 * 16, 140 * 16);
    p.setPen(QPen(QColor(226, 176, 80, 120), 1));
    p.drawRoundedRect(slot, 12, 12);
    p.end();
    return FlattenOver(art, matte);
}

QImage DrawScrollArrow(bool right, bool highlighted, const QImage& matte)
{
    QImage art = Canvas(8, 49);
    QPainter p;
    BeginPaint(p, art);
    if (right) {
        // For the right-hand arrow, x maps to 8 - x. The shape's point at x = 1 moves to x = 7, so
        // the arrow points right.
        p.translate(8, 0);
        p.scale(-1, 1);
    }
    QPainterPath arrow;
    // The point sits at mid-height, 24.5 of 49. The back edge bows slightly outward through the
    // quadratic curve.
    arrow.moveTo(1.0, 24.5);
    arrow.lineTo(7.0, 4.5);
    arrow.quadTo(7.5, 24.5, 7.0, 44.5);
    arrow.closeSubpath();
    if (highlighted) {
        // The highlighted arrow gets a pale glow instead of a drop shadow and a brighter fill.
        SoftShadow(p, arrow, QPointF(0, 0), 1.2, QColor(255, 240, 160, 130));
        FillOutlined(
            p, arrow,
            Vertical(2, 47, {{0, QColor(255, 255, 245)}, {0.5, QColor(255, 246, 190)}, {1, QColor(255, 214, 100)}}),
            1.0, QColor(150, 90, 10));
    } else {
        FillOutlined(
            p, arrow,
            Vertical(2, 47, {{0, QColor(248, 214, 130)}, {0.5, QColor(214, 156, 56)}, {1, QColor(160, 104, 30)}}), 1.0,
            QColor(70, 40, 10));
    }
    p.end();
    return FlattenOver(art, matte);
}

QImage DrawExit(bool highlighted, const QImage& matte)
{
    QImage art = Canvas(50, 50);
    QPainter p;
    BeginPaint(p, art);
    QPointF c(25, 25);
    if (highlighted) {
        // The highlight glow is a ring from radius 18.75, 75% of 25, out to the image edge. The
        // disc drawn next covers its centre.
        QRadialGradient glow(c, 25);
        glow.setColorAt(0.75, QColor(255, 170, 90, 160));
        glow.setColorAt(1, QColor(255, 170, 90, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, 25, 25);
    }
    QPainterPath disc;
    disc.addEllipse(c, 21, 21);
    QRadialGradient red(c + QPointF(-6, -8), 30);
    // Each gradient stop swaps to a warmer, lighter colour when highlighted, so one disc path
    // serves both images.
    red.setColorAt(0, highlighted ? QColor(255, 206, 140) : QColor(236, 96, 84));
    red.setColorAt(0.6, highlighted ? QColor(246, 110, 50) : QColor(196, 44, 44));
    red.setColorAt(1, highlighted ? QColor(200, 50, 30) : QColor(124, 20, 28));
    FillOutlined(p, disc, red, 1.6, QColor(60, 8, 14));
    p.setPen(QPen(highlighted ? QColor(255, 240, 200) : QColor(226, 176, 80), highlighted ? 2.0 : 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 22.5, 22.5);
    QPainterPath gloss;
    gloss.addEllipse(QPointF(25, 15), 14, 8);
    p.fillPath(gloss, Vertical(7, 23, {{0, QColor(255, 255, 255, 120)}, {1, QColor(255, 255, 255, 0)}}));
    // A door with an arrow leaving through it.
    QPen white(QColor(255, 255, 255), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(QPen(QColor(90, 10, 14, 150), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The first pass draws the door and arrow in dark red one unit down and right as a shadow. The
    // loop then moves back to the origin and draws them again in white.
    p.translate(1, 1);
    for (int pass = 0; pass < 2; ++pass) {
        QPainterPath door(QPointF(26, 15));
        door.lineTo(16, 15);
        door.lineTo(16, 35);
        door.lineTo(26, 35);
        p.drawPath(door);
        p.drawLine(QPointF(22, 25), QPointF(35, 25));
        QPainterPath head(QPointF(30.5, 20.5));
        head.lineTo(35, 25);
        head.lineTo(30.5, 29.5);
        p.drawPath(head);
        p.translate(-1, -1);
        p.setPen(white);
    }
    p.end();
    return FlattenOver(art, matte);
}

// The little landscape on the easel's canvas, further along at every stage.
void DrawCanvasPainting(QPainter& p, const QRectF& canvas, int stage)
{
    p.save();
    // The clip keeps the hills' far end, the clouds and the sun rays inside the canvas.
    p.setClipRect(canvas);
    QPen pencil(QColor(120, 110, 100, 170), 1.0, Qt::SolidLine, Qt::RoundCap);
    // Builds the horizon curve across the whole canvas width. dy shifts it up for the far hills,
    // which use -10.
    auto hills = [&](double dy) {
        QPainterPath h(QPointF(canvas.left(), canvas.top() + 62 + dy));
        h.cubicTo(QPointF(canvas.left() + 20, canvas.top() + 48 + dy),
                  QPointF(canvas.left() + 36, canvas.top() + 52 + dy),
                  QPointF(canvas.left() + 50, canvas.top() + 60 + dy));
        h.cubicTo(QPointF(canvas.left() + 62, canvas.top() + 50 + dy),
                  QPointF(canvas.left() + 76, canvas.top() + 50 + dy), QPointF(canvas.right(), canvas.top() + 58 + dy));
        return h;
    };
    QPointF sun(canvas.left() + 62, canvas.top() + 24);
    QPointF tree(canvas.left() + 24, canvas.top() + 56);
    // The stages add up: 1 adds sky, 2 adds ground, far hills and the sun, and 3 adds sun rays,
    // the tree, the house and clouds. The pencil sketch is drawn only while stage is 2 or lower.
    if (stage >= 1) {
        p.fillRect(QRectF(canvas.left(), canvas.top(), canvas.width(), 66),
                   Vertical(canvas.top(), canvas.top() + 66, {{0, QColor(110, 170, 230)}, {1, QColor(196, 226, 250)}}));
    }
    if (stage >= 2) {
        QPainterPath ground = hills(0);
        ground.lineTo(canvas.bottomRight());
        ground.lineTo(canvas.bottomLeft());
        ground.closeSubpath();
        p.fillPath(ground,
                   Vertical(canvas.top() + 48, canvas.bottom(), {{0, QColor(120, 196, 90)}, {1, QColor(60, 140, 60)}}));
        QPainterPath far = hills(-10);
        // The far hills are closed at y = top + 70 rather than at the bottom, so only a thin
        // translucent band shows above the near hills.
        far.lineTo(canvas.right(), canvas.top() + 70);
        far.lineTo(canvas.left(), canvas.top() + 70);
        far.closeSubpath();
        p.fillPath(far, QColor(150, 200, 130, 150));
        QRadialGradient sunG(sun, 12);
        sunG.setColorAt(0, QColor(255, 250, 200));
        sunG.setColorAt(0.6, QColor(255, 214, 70));
        sunG.setColorAt(1, QColor(255, 190, 40));
        p.setPen(Qt::NoPen);
        p.setBrush(sunG);
        p.drawEllipse(sun, 9, 9);
    }
    if (stage >= 3) {
        p.setPen(QPen(QColor(255, 210, 70), 1.6, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            // Eight rays at 45-degree steps, each running from radius 12 to 15.5. They sit just
            // outside the sun's 9-unit disc.
            double a = i * M_PI / 4;
            p.drawLine(sun + QPointF(std::cos(a), std::sin(a)) * 12, sun + QPointF(std::cos(a), std::sin(a)) * 15.5);
        }
        // Tree, a little red house and two clouds.
        p.setPen(QPen(QColor(90, 56, 30), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(tree, tree + QPointF(0, 16));
        QRadialGradient leaves(tree + QPointF(-3, -6), 14);
        leaves.setColorAt(0, QColor(120, 200, 90));
        leaves.setColorAt(1, QColor(40, 120, 50));
        p.setPen(QPen(QColor(30, 80, 36), 1));
        p.setBrush(leaves);
        p.drawEllipse(tree + QPointF(0, -4), 10, 11);
        QRectF house(canvas.left() + 52, canvas.top() + 64, 16, 12);
        p.setPen(QPen(QColor(90, 40, 30), 1));
        p.setBrush(QColor(250, 236, 210));
        p.drawRect(house);
        QPainterPath roof(QPointF(house.left() - 3, house.top()));
        roof.lineTo(house.center().x(), house.top() - 9);
        roof.lineTo(house.right() + 3, house.top());
        roof.closeSubpath();
        p.setBrush(QColor(214, 60, 56));
        p.drawPath(roof);
        p.setBrush(QColor(100, 150, 210));
        p.drawRect(QRectF(house.left() + 3, house.top() + 3, 4, 4));
        p.setBrush(QColor(140, 80, 40));
        p.drawRect(QRectF(house.left() + 10, house.top() + 5, 4, 7));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 230));
        for (QPointF c :
             {QPointF(canvas.left() + 20, canvas.top() + 16), QPointF(canvas.left() + 36, canvas.top() + 32)}) {
            p.drawEllipse(c, 8, 4.5);
            p.drawEllipse(c + QPointF(5, -3), 5, 4);
            p.drawEllipse(c + QPointF(-5, -1), 4.5, 3.5);
        }
    }
    // The pencil sketch shows through until the paint covers it.
    if (stage <= 2) {
        p.setPen(pencil);
        p.setBrush(Qt::NoBrush);
        p.drawPath(hills(0));
        p.drawPath(hills(-10));
        // At stage 2 the sun is already painted in, so its pencil circle is left out. At stages 0
        // and 1 it is drawn.
        if (stage < 2)
            p.drawEllipse(sun, 9, 9);
        p.drawEllipse(tree + QPointF(0, -4), 10, 11);
        p.drawLine(tree + QPointF(0, 7), tree + QPointF(0, 16));
        p.drawRect(QRectF(canvas.left() + 52, canvas.top() + 64, 16, 12));
        p.drawLine(QPointF(canvas.left() + 49, canvas.top() + 64), QPointF(canvas.left() + 60, canvas.top() + 55));
        p.drawLine(QPointF(canvas.left() + 60, canvas.top() + 55), QPointF(canvas.left() + 71, canvas.top() + 64));
    }
    p.restore();
}

}  // namespace

// Draws the easel in a local 110x192 frame. stage picks both the painting's progress and the
// medallion label, so it must be 0 to 3. With badge false the medallion is omitted.
void PaintEasel(QPainter& p, int stage, bool badge)
{
    const QColor wood(176, 116, 64);
    auto leg = [&](QPointF top, QPointF bottom, double width, QColor colour) {
        // Each leg is an ink stroke 2.4 wider than the wood stroke drawn over it. A thin lighter
        // line, shifted left by a fifth of the width, adds a highlight.
        p.setPen(QPen(kInk, width + 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(top, bottom);
        QLinearGradient g(top, top + QPointF(width, 0));
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(top, bottom);
        p.setPen(QPen(Lighter(colour, 0.35), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(top + QPointF(-width * 0.2, 2), bottom + QPointF(-width * 0.2, -2));
    };
    // Floor shadow, back leg, then the front legs and crossbar.
    QRadialGradient shadow(QPointF(55, 188), 60);
    shadow.setColorAt(0, QColor(0, 0, 0, 90));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QPointF(55, 188), 56, 6);
    // The back leg goes first and is darker, so the front legs and crossbar cover it. The canvas
    // is drawn after all four.
    leg(QPointF(55, 10), QPointF(62, 176), 5, Darker(wood, 0.3));
    leg(QPointF(50, 6), QPointF(12, 186), 7, wood);
    leg(QPointF(60, 6), QPointF(98, 186), 7, wood);
    leg(QPointF(24, 152), QPointF(86, 152), 5, Darker(wood, 0.1));

    // Canvas with its stretcher edge showing.
    const QRectF canvas(14, 24, 84, 94);
    QPainterPath edge;
    edge.addRect(canvas.adjusted(-1, -1, 3, 3));
    SoftShadow(p, edge, QPointF(2, 3), 3, QColor(0, 0, 0, 110));
    // The stretcher is a slightly larger rectangle behind the canvas: 1 unit out on the top and
    // left, 3 on the right and bottom, so its edge shows on two sides like thickness.
    FillOutlined(p, edge, QColor(206, 196, 176), 1.6);
    p.fillRect(canvas, QColor(250, 245, 232));
    // The weave's size is the canvas's 84x94. Pixels where (x + y) % 3 == 0 get alpha 14 instead
    // of 4, making faint diagonal threads, and per-pixel hash noise adds up to 10 more.
    QImage weave(canvas.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < weave.height(); ++y)
        for (int x = 0; x < weave.width(); ++x)
            weave.setPixel(x, y,
                           qPremultiply(qRgba(120, 100, 70, int(((x + y) % 3 == 0 ? 14 : 4) + Hash01(x, y, 4) * 10))));
    p.drawImage(canvas.topLeft(), weave);
    DrawCanvasPainting(p, canvas, stage);
    // Only the finished stage gets the gold frame. It is drawn inside the canvas rectangle, so the
    // easel's outline stays the same at every stage.
    if (stage == 3) {
        // Finished: it has its frame.
        p.setPen(QPen(QColor(200, 148, 56), 5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(canvas.adjusted(1.5, 1.5, -1.5, -1.5));
        p.setPen(QPen(QColor(255, 230, 150), 1));
        p.drawRect(canvas.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(QPen(QColor(120, 80, 20), 1));
        p.drawRect(canvas.adjusted(4.5, 4.5, -4.5, -4.5));
    }
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(canvas);

    // Top clamp and the ledge the canvas stands on.
    QPainterPath clamp;
    clamp.addRoundedRect(QRectF(46, 14, 18, 13), 3, 3);
    FillOutlined(p, clamp, Vertical(14, 27, {{0, Lighter(wood, 0.2)}, {1, Darker(wood, 0.2)}}), 1.6);
    QPainterPath ledge;
    ledge.addRoundedRect(QRectF(6, 117, 100, 9), 3, 3);
    FillOutlined(p, ledge, Vertical(117, 126, {{0, Lighter(wood, 0.3)}, {1, Darker(wood, 0.25)}}), 1.6);
    // Paint tubes on the ledge.
    const QColor tubes[] = {QColor(226, 52, 52), QColor(44, 118, 214), QColor(252, 210, 48)};
    for (int i = 0; i < 3; ++i) {
        QPainterPath tube;
        tube.addRoundedRect(QRectF(64 + i * 11, 111, 9, 6), 2, 2);
        FillOutlined(p, tube, Vertical(111, 117, {{0, Lighter(tubes[i], 0.4)}, {1, tubes[i]}}), 1.0);
    }

    if (!badge)
        return;
    // The stage medallion: a blue badge with the step numbers, pinned to the canvas corner.
    static const char* const labels[] = {"Go!", "1-2", "3-4", "5-6"};
    // The medallion, radius 14, is centred near the canvas's lower-right corner, so it overlaps
    // both the canvas and the ledge.
    QPointF medallion(84, 104);
    QPainterPath disc;
    disc.addEllipse(medallion, 14, 14);
    SoftShadow(p, disc, QPointF(1.5, 2), 2, QColor(0, 0, 0, 110));
    QRadialGradient blue(medallion + QPointF(-4, -5), 20);
    blue.setColorAt(0, kAccentLight);
    blue.setColorAt(1, kAccentDeep);
    FillOutlined(p, disc, blue, 1.4);
    p.setPen(QPen(kGold, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(medallion, 11.8, 11.8);
    // labels[stage] requires stage 0 to 3.
    ShadowText(p, QRectF(medallion.x() - 14, medallion.y() - 9, 28, 18), Qt::AlignCenter, labels[stage],
               AppFonts().Bold(12), Qt::white, QColor(0, 20, 40), 1);
}

namespace {

QImage DrawEasel(int stage, const QImage& matte)
{
    // The size matches the 110x192 crop at kEaselAt used as its matte.
    QImage art = Canvas(110, 192);
    QPainter p;
    BeginPaint(p, art);
    PaintEasel(p, stage, true);
    p.end();
    return FlattenOver(art, matte);
}

}  // namespace

// frame must be 0 to 6. Values 3 to 6 index the four-entry angle table. The look and open smile
// set first are the defaults that each case may override.
GiloPose WavePose(int frame)
{
    // Frames 0-2 bring the idea balloon and raise the hand; 3-6 wave.
    GiloPose pose;
    pose.look = QPointF(0, 0.6);
    pose.openSmile = true;
    switch (frame) {
    case 0:
        pose.arm = GiloPose::Arm::Rest;
        pose.hand = QPointF(28, -46);
        pose.balloon = 1;
        pose.openSmile = false;
        break;
    case 1:
        pose.arm = GiloPose::Arm::Raised;
        pose.elbow = QPointF(38, -60);
        pose.hand = QPointF(52, -70);
        pose.balloon = 2;
        pose.look = QPointF(0.6, -0.6);
        break;
    case 2:
        pose.arm = GiloPose::Arm::Raised;
        pose.elbow = QPointF(43, -72);
        pose.hand = QPointF(58, -92);
        pose.balloon = 3;
        pose.glow = 0.5;
        break;
    default: {
        // The hand swings about the elbow.
        static const double angles[] = {38, 22, 6, -8};
        // For frame 3, a = 38°, so the hand is the elbow (45, -77) plus (sin 38°, -cos 38°) * 25,
        // about (60.4, -96.7). Smaller angles bring the hand upright over the elbow.
        double a = angles[frame - 3] * M_PI / 180;
        pose.arm = GiloPose::Arm::Raised;
        pose.elbow = QPointF(45, -77);
        pose.hand = pose.elbow + QPointF(std::sin(a), -std::cos(a)) * 25;
        pose.balloon = 3;
        // The glow runs 0.8, 0.7, 0.9 and 0.7 over frames 3 to 6, and the body bobs up one unit on
        // frames 3 and 5.
        pose.glow = 0.7 + 0.1 * (frame % 2) + 0.1 * (frame == 5);
        pose.bob = (frame % 2) ? -1 : 0;
        break;
    }
    }
    return pose;
}

// Frames 0 to 4 give palette, reach, up, middle and down. Any other value falls to the down pose.
// The defaults set before the switch hold unless a case overrides them.
GiloPose PaintPose(int frame)
{
    GiloPose pose;
    pose.openSmile = false;
    pose.arm = GiloPose::Arm::Brush;
    pose.look = QPointF(1.0, -0.5);
    pose.lid = 0.3;  // concentrating
    switch (frame) {
    case 0:  // taking paint from the palette
        pose.paletteInFront = true;
        pose.hand = QPointF(14, -62);
        pose.brushTip = QPointF(-4, -50);
        pose.look = QPointF(-0.6, 1.0);
        pose.openSmile = true;
        break;
    case 1:  // reach
        pose.hand = QPointF(38, -96);
        pose.brushTip = QPointF(64, -112);
        break;
    case 2:  // up
        pose.hand = QPointF(40, -108);
        pose.brushTip = QPointF(62, -134);
        pose.look = QPointF(0.9, -1.0);
        pose.tongue = true;
        break;
    case 3:  // middle
        pose.hand = QPointF(42, -94);
        pose.brushTip = QPointF(70, -104);
        pose.tongue = true;
        break;
    default:  // down
        pose.hand = QPointF(40, -80);
        pose.brushTip = QPointF(68, -84);
        pose.look = QPointF(0.9, 0.4);
        break;
    }
    return pose;
}

namespace {

QImage DrawGiloFrame(QSize size, QPoint at, const GiloPose& pose, const QImage& screenUnder)
{
    QImage art = Canvas(size.width(), size.height());
    QPainter p;
    BeginPaint(p, art);
    // Moves the origin to the feet's position within the frame. For the waving frames this is
    // (104, 404) - (54, 173) = (50, 231).
    p.translate(kGiloFeet - at);
    DrawGilo(p, pose);
    p.end();
    return FlattenOver(art, Crop(screenUnder, at, size));
}

void DrawTipOkButton(QPainter& p, QPointF at, bool pressed)
{
    p.save();
    p.translate(at);
    QRectF base(0.5, 2.5, 100, 39);
    QPainterPath basePath;
    basePath.addRoundedRect(base, 12, 12);
    FillOutlined(p, basePath, QColor(120, 70, 10), 1.2, QColor(60, 30, 6));
    // The raised face spans y = 1 to 36 and the pressed one y = 5 to 40. The label rectangle
    // follows the face, so the text drops with it.
    QRectF face = pressed ? QRectF(1.5, 5, 98, 35) : QRectF(1.5, 1, 98, 35);
    QPainterPath facePath;
    facePath.addRoundedRect(face, 11, 11);
    if (pressed) {
        FillOutlined(p, facePath,
                     Vertical(face.top(), face.bottom(), {{0, QColor(200, 130, 30)}, {1, QColor(240, 180, 60)}}), 1.0,
                     QColor(90, 50, 8));
    } else {
        FillOutlined(p, facePath,
                     Vertical(face.top(), face.bottom(),
                              {{0, QColor(255, 220, 120)}, {0.5, QColor(240, 176, 50)}, {1, QColor(214, 140, 30)}}),
                     1.0, QColor(90, 50, 8));
        QPainterPath gloss;
        gloss.addRoundedRect(QRectF(face.left() + 4, face.top() + 2, face.width() - 8, 13), 7, 7);
        p.fillPath(gloss,
                   Vertical(face.top() + 2, face.top() + 15,
                            {{0, QColor(255, 255, 255, 130)}, {1, QColor(255, 255, 255, 20)}}));
    }
    ShadowText(p, face.adjusted(0, 0, 0, -1), Qt::AlignCenter, "OK", AppFonts().Bold(20), QColor(0, 50, 100),
               QColor(255, 240, 200, 160), 1);
    p.restore();
}

// Returns the flattened tip box and writes the pressed OK patch through okPressed, which must
// point to an image.
QImage DrawTipBox(const QImage& matte, QImage* okPressed)
{
    QImage art = Canvas(412, 207);
    QPainter p;
    BeginPaint(p, art);
    QRectF box(4.5, 3.5, 403, 199);
    QPainterPath body;
    body.addRoundedRect(box, 20, 20);
    FillOutlined(p, body,
                 Vertical(box.top(), box.bottom(), {{0, QColor(20, 112, 190)}, {0.4, kAccent}, {1, QColor(0, 50, 96)}}),
                 3.0, QColor(226, 176, 80));
    p.setPen(QPen(QColor(255, 236, 180, 120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(4, 4, -4, -4), 16, 16);
    // Gloss across the top.
    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(12, 9, 388, 40), 14, 14);
    p.fillPath(gloss, Vertical(9, 49, {{0, QColor(255, 255, 255, 50)}, {1, QColor(255, 255, 255, 0)}}));

    // The text's panel: darker, so white text reads at any length.
    QRectF textPanel(100, 18, 304, 128);
    QPainterPath panel;
    panel.addRoundedRect(textPanel, 12, 12);
    p.fillPath(
        panel,
        Vertical(textPanel.top(), textPanel.bottom(), {{0, QColor(0, 34, 70, 200)}, {1, QColor(0, 44, 86, 160)}}));
    p.setPen(QPen(QColor(120, 170, 230, 110), 1));
    p.drawPath(panel);

    // Gilo's portrait in a round window, with the title under it.
    QPointF portrait(54, 68);
    QPainterPath window;
    window.addEllipse(portrait, 40, 40);
    QRadialGradient sky(portrait + QPointF(-10, -14), 56);
    sky.setColorAt(0, QColor(255, 248, 220));
    sky.setColorAt(1, QColor(246, 206, 120));
    FillOutlined(p, window, sky, 3, QColor(226, 176, 80));
    p.save();
    p.setClipPath(window);
    // The head is drawn slightly below the window's centre and scaled to 92%, so the clip crops it
    // like a portrait.
    p.translate(portrait + QPointF(2, 12));
    p.scale(0.92, 0.92);
    GiloPose pose;
    pose.openSmile = true;
    pose.look = QPointF(0.8, 0.3);
    DrawGiloHead(p, pose);
    p.restore();
    p.setPen(QPen(QColor(80, 50, 10), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(portrait, 41.5, 41.5);
    ShadowText(p, QRectF(6, 112, 96, 24), Qt::AlignCenter, "Gilo's Tip", AppFonts().Bold(15), kGold, QColor(0, 20, 40),
               1.5);
    DrawBulb(p, QPointF(24, 148), 0.6);

    // The raised button is drawn at (155, 150) inside the box, the same spot the pressed patch is
    // cropped from below.
    DrawTipOkButton(p, QPointF(155, 150), false);
    p.end();
    QImage flat = FlattenOver(art, matte);

    QImage okArt = Canvas(101, 42);
    QPainter q;
    BeginPaint(q, okArt);
    DrawTipOkButton(q, QPointF(0, 0), true);
    q.end();
    *okPressed = FlattenOver(okArt, Crop(flat, QPoint(155, 150), QSize(101, 42)));
    return flat;
}

void Blit(QImage& screen, const QImage& element, QPoint at)
{
    // The screen's colour key: black pixels are skipped.
    QPainter p(&screen);
    // ARGB32 is not premultiplied, so writing 0 gives a fully transparent pixel that SourceOver
    // drawing leaves untouched.
    QImage keyed = element.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0xffffff) == 0)
                line[x] = 0;
    }
    p.drawImage(at, keyed);
}

}  // namespace

// The background must be drawn first: every matte below is a crop of it, and the crop positions
// match where MockStep blits each element.
Interface DrawInterface()
{
    Interface ui;
    ui.background = DrawBackground();
    const QImage& bg = ui.background;
    // The pressed button is one pixel narrower: 124 against 125.
    ui.buttonUp = DrawButton(125, false, kPanel);
    ui.buttonDown = DrawButton(124, true, kPanel);
    // Each crop's size equals the element's canvas. Both Exit images share one matte, and so do
    // the two images of each arrow.
    ui.well = DrawWell(Crop(bg, QPoint(284, 509), QSize(133, 43)));
    for (int h = 0; h < 2; ++h) {
        ui.scrollLeft[h] = DrawScrollArrow(false, h == 1, Crop(bg, QPoint(257, 94), QSize(8, 49)));
        ui.scrollRight[h] = DrawScrollArrow(true, h == 1, Crop(bg, QPoint(422, 94), QSize(8, 49)));
        ui.exit[h] = DrawExit(h == 1, Crop(bg, QPoint(621, 489), QSize(50, 50)));
    }
    for (int s = 0; s < 4; ++s)
        ui.easels[s] = DrawEasel(s, Crop(bg, kEaselAt, QSize(110, 192)));
    // Gilo stands in front of the easel: blend his edges over both.
    QImage under = bg.copy();
    Blit(under, ui.easels[0], kEaselAt);
    for (int f = 0; f < 7; ++f)
        ui.giloWave[f] = DrawGiloFrame(QSize(150, 262), kGiloWaveAt, WavePose(f), under);
    for (int f = 0; f < 5; ++f)
        ui.giloPaint[f] = DrawGiloFrame(QSize(119, 176), kGiloPaintAt, PaintPose(f), under);
    // The tip box is matted against the background at (141, 116), the position MockStep blits it
    // to.
    ui.tipBox = DrawTipBox(Crop(bg, QPoint(141, 116), QSize(412, 207)), &ui.tipBoxOk);
    return ui;
}

std::vector<Output> InterfaceOutputs(const Interface& ui)
{
    std::vector<Output> out = {
        {"INT_BKG.bmp", ui.background, {}},
        {"BUTTONUP.bmp", ui.buttonUp, {}},
        {"BUTTONDOWN.bmp", ui.buttonDown, {}},
        {"WELL.bmp", ui.well, {}},
        {"SCROLLLEFT1.bmp", ui.scrollLeft[0], {}},
        {"SCROLLLEFT2.bmp", ui.scrollLeft[1], {}},
        {"SCROLLRIGHT1.bmp", ui.scrollRight[0], {}},
        {"SCROLLRIGHT2.bmp", ui.scrollRight[1], {}},
        {"EXIT1.bmp", ui.exit[0], {}},
        {"EXIT2.bmp", ui.exit[1], {}},
        {"GILOTIPBOX.bmp", ui.tipBox, {}},
        {"GILOTIPBOXOK.bmp", ui.tipBoxOk, {}},
    };
    for (int s = 0; s < 4; ++s)
        out.push_back({QString("EASEL%1.bmp").arg(s + 1), ui.easels[s], {}});
    // The first three names go with the balloon and arm-raising frames 0 to 2. The other four go
    // with the waving frames 3 to 6.
    const char* const wave[] = {"GILOHEYT1", "GILOHEYT2", "GILOHEYT3", "GILOHEY1", "GILOHEY2", "GILOHEY3", "GILOHEY4"};
    for (int f = 0; f < 7; ++f)
        out.push_back({QString(wave[f]) + ".bmp", ui.giloWave[f], {}});
    const char* const paint[] = {"GILOGETPAINT", "GILOPAINTREACH", "GILOPAINTUP", "GILOPAINTMID", "GILOPAINTDOWN"};
    for (int f = 0; f < 5; ++f)
        out.push_back({QString(paint[f]) + ".bmp", ui.giloPaint[f], {}});
    return out;
}

// step must be 0 to 6, since titles has seven entries. The screen is built in layers: Exit, wells,
// labelled buttons, a per-step picture, the easel, Gilo, the title and, on step 5, the tip box.
// Blit's black key keeps each layer's black pixels transparent. The result goes through 16-bit RGB
// and back, which shows the colour banding a 16-bit display would give.
QImage MockStep(const Interface& ui, int step)
{
    QImage screen = ui.background.copy();
    QPainter p;
    struct Button {
        bool pressed;
        QPoint at;
        QString label;
        bool side;
    };
    std::vector<std::pair<QImage, QPoint>> wells;
    std::vector<Button> buttons;
    // The two lambdas differ only in the side flag, which picks the label inset for buttons on
    // either side of the panel versus buttons in a well.
    auto centre = [&](const QString& label, QPoint at) { buttons.push_back({false, at, label, false}); };
    auto side = [&](const QString& label, QPoint at) { buttons.push_back({false, at, label, true}); };
    switch (step) {
    case 0:
        side("About...", {129, 512});
        side("Start", {442, 512});
        break;
    case 1:
        side("Back", {129, 512});
        side("Next", {442, 512});
        break;
    case 2:
        side("Back", {129, 512});
        side("Next", {442, 512});
        wells.push_back({ui.well, {284, 509}});
        centre("Load Picture", {287, 512});
        break;
    case 3:
        side("Back", {129, 512});
        side("Next", {442, 512});
        wells.push_back({ui.well, {128, 467}});
        wells.push_back({ui.well, {284, 467}});
        wells.push_back({ui.well, {440, 467}});
        centre("Autoresize", {287, 470});
        centre("Make Bigger", {443, 470});
        centre("Make Smaller", {131, 470});
        break;
    case 4:
        side("Back", {129, 512});
        side("Next", {442, 512});
        wells.push_back({ui.well, {284, 509}});
        wells.push_back({ui.well, {284, 467}});
        centre("Color", {287, 512});
        centre("Texture", {287, 470});
        break;
    case 5:
        side("Back", {129, 512});
        side("Next", {442, 512});
        wells.push_back({ui.well, {284, 509}});
        centre("Catalog Info", {287, 512});
        break;
    default:
        side("Back", {129, 512});
        side("Save", {442, 512});
        break;
    }
    if (step == 4)
        buttons[0].pressed = true;  // show the pressed look once
    // The Exit button shows its highlighted image only on step 2.
    Blit(screen, ui.exit[step == 2 ? 1 : 0], {621, 489});
    for (auto& [image, at] : wells)
        Blit(screen, image, at);
    const QFont labelFont = AppFonts().Regular(17);
    for (const Button& b : buttons) {
        QImage face = (b.pressed ? ui.buttonDown : ui.buttonUp).copy();
        QPainter q(&face);
        q.setRenderHint(QPainter::TextAntialiasing);
        int w = face.width(), h = face.height();
        // Side labels are inset 15 units horizontally and 7 vertically, or 17 and 9 when pressed.
        // For the 125-wide raised button that is (15, 7) to (110, 34). Well labels keep a 3-unit
        // left inset and reach the right edge.
        QRect r = b.side
            ? (b.pressed ? QRect(QPoint(17, 9), QPoint(w - 17, h - 9)) : QRect(QPoint(15, 7), QPoint(w - 15, h - 7)))
            : (b.pressed ? QRect(QPoint(3, 9), QPoint(w, h - 9)) : QRect(QPoint(3, 7), QPoint(w, h - 7)));
        ShadowText(q, r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, b.label, labelFont);
        q.end();
        Blit(screen, face, b.at);
    }
    if (step == 1) {
        // On step 1 the left arrow is plain and the right one highlighted, with a blue picture in
        // a tan frame between them.
        Blit(screen, ui.scrollLeft[0], {257, 94});
        Blit(screen, ui.scrollRight[1], {422, 94});
        BeginPaint(p, screen);
        p.fillRect(QRect(309, 59, 104, 120), QColor(200, 170, 120));
        p.fillRect(QRect(317, 67, 88, 104), QColor(120, 160, 210));
        p.end();
    }
    if (step == 2 || step == 3) {
        BeginPaint(p, screen);
        QRectF pic(226, 110, 244, 180);
        p.fillRect(pic, Vertical(pic.top(), pic.bottom(), {{0, QColor(250, 180, 90)}, {1, QColor(90, 60, 140)}}));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 180));
        p.drawEllipse(QPointF(380, 170), 30, 30);
        // Step 3 adds an orange outline over the picture.
        if (step == 3) {
            p.setPen(QPen(QColor(255, 140, 0), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(270, 140, 128, 86));
        }
        p.end();
    }
    if (step == 4) {
        BeginPaint(p, screen);
        p.fillRect(QRectF(370, 200, 70, 100), QColor(150, 100, 50));
        p.fillRect(QRectF(376, 206, 58, 88), QColor(90, 140, 200));
        p.end();
    }
    // The easel moves through its stages: step 0 shows stage 0, steps 1–2 stage 1, steps 3–4 stage
    // 2 and steps 5–6 stage 3.
    Blit(screen, ui.easels[step == 0 ? 0 : step <= 2 ? 1 : step <= 4 ? 2 : 3], {104, 213});
    // Even steps show waving frames 3 to 6 (step 0 gives 3, step 6 gives 6). Odd steps show
    // painting frames 1 to 3 (step 1 gives 1, step 5 gives 3).
    if (step % 2 == 0)
        Blit(screen, ui.giloWave[3 + step / 2 % 4], kGiloWaveAt);
    else
        Blit(screen, ui.giloPaint[step / 2 % 5 + 1], kGiloPaintAt);

    static const char* const titles[] = {"Click on the Nimo for help when he waves with an idea balloon.",
                                         "Step 1 of 6: Choose a picture type.",
                                         "Step 2 of 6: Select a graphic.",
                                         "Step 3 of 6: Resize the art",
                                         "Step 4 of 6: Select Frame",
                                         "Step 5 of 6: Set Catalog Information.",
                                         "Step 6 of 6: Save the painting."};
    BeginPaint(p, screen);
    // The title's rectangle runs from under the frame to the bottom of the screen. Word wrap keeps
    // long titles inside the panel.
    ShadowText(p, QRectF(QPointF(47, 438), QPointF(654, 560)), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               titles[step], labelFont);
    p.end();
    if (step == 5) {
        // The tip text is drawn on a copy, so ui.tipBox itself is never changed.
        QImage box = ui.tipBox.copy();
        QPainter q;
        BeginPaint(q, box);
        ShadowText(q, QRectF(QPointF(106, 25), QPointF(398, 138)), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   "This is the text and price that will appear in the catalog in the game. Be sure to choose what "
                   "you say and how you say it carefully.",
                   labelFont);
        q.end();
        Blit(screen, box, {141, 116});
    }
    // What a 16-bit display makes of it.
    return screen.convertToFormat(QImage::Format_RGB16).convertToFormat(QImage::Format_RGB32);
}

}  // namespace artgen
