#pragma once

#include <QPainter>
#include <QPointF>

// Gilo, the painter: a small round Nimo with a red beret, a smock and a brush. He is drawn in
// his own coordinates (origin between his feet on the floor, y up is negative, one unit a pixel
// at scale 1), so every frame of every animation puts him on the same spot.

namespace artgen {

struct GiloPose {
    enum class Arm { Rest, Raised, Brush };
    Arm arm = Arm::Rest;
    QPointF hand{28, -44};        // right hand (viewer's right), Gilo coordinates
    QPointF elbow{0, 0};          // raised arm's elbow; (0, 0) lets the arm bow by itself
    QPointF brushTip{0, 0};       // where the brush points, for Arm::Brush
    bool paletteInFront = false;  // palette held before the belly (taking paint)
    int balloon = 0;              // 0 none, 1 first bubble, 2 small balloon, 3 balloon with the idea
    double glow = 0;              // light of the idea bulb, 0..1
    QPointF look{0, 1};           // pupil offset
    bool openSmile = true;
    bool tongue = false;  // painter's concentration
    double bob = 0;       // body squash, a pixel or two
    double lid = 0.1;     // upper lids: 0 wide open .. 1 half closed
};

void DrawGilo(QPainter& p, const GiloPose& pose);
// Only his head and beret, for portraits (centre of the head at the origin).
void DrawGiloHead(QPainter& p, const GiloPose& pose);
// His idea: a light bulb, glowing 0..1.
void DrawBulb(QPainter& p, QPointF centre, double glow);

}  // namespace artgen
