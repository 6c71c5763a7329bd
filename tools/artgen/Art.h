#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <vector>

// Shared palette and drawing helpers of the artwork generator.
//
// Every picture is painted antialiased onto a transparent ARGB canvas and then flattened:
// the screen draws its elements with black as the colour key, so a flattened element is pure
// black wherever it must be transparent and never a colour that turns black in RGB565 where
// it must be opaque. Edge pixels are blended over a matte (what lies beneath the element on
// the screen), so antialiasing survives the hard colour key without dark fringes.

namespace artgen {

// The dialogs' dark blue and the colours that go with it.
inline const QColor kAccent(0, 80, 143);
inline const QColor kAccentLight(46, 138, 214);
inline const QColor kAccentDeep(0, 46, 88);
inline const QColor kInk(34, 24, 40);  // cartoon outline
inline const QColor kGold(236, 186, 78);
inline const QColor kGoldDeep(168, 112, 34);
inline const QColor kCream(248, 242, 228);
inline const QColor kNearBlack(8, 8, 8);

struct Fonts {
    QString family;  // Comic Neue, registered from its font files
    QFont Regular(double pixelSize) const;
    QFont Bold(double pixelSize) const;
};
const Fonts& AppFonts();
bool LoadFonts(const QString& fontDir);

// A transparent canvas to paint on.
QImage Canvas(int width, int height);
void BeginPaint(QPainter& p, QImage& image);

// Flattening: alpha below `threshold` becomes the black key; the rest is blended over the
// matte pixel at the same place (or over a plain colour) and kept clear of the key.
QImage FlattenOver(const QImage& art, const QImage& matte, int threshold = 8);
QImage FlattenOver(const QImage& art, QColor matte, int threshold = 8);
// Composites onto an opaque colour with no key at all (dialog pictures, the background).
QImage Opaque(const QImage& art, QColor background);
// Keeps an opaque picture clear of the key (RGB565 black).
void AvoidKey(QImage& image);
bool IsKeyIn565(QRgb pixel);

// Drawing conveniences.
QColor Mix(QColor a, QColor b, double t);
QColor Lighter(QColor c, double amount);  // towards white, 0..1
QColor Darker(QColor c, double amount);   // towards black, 0..1
QColor WithAlpha(QColor c, int alpha);
QLinearGradient Vertical(double y0, double y1, std::initializer_list<std::pair<double, QColor>> stops);
void FillOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, double outline,
                  QColor outlineColour = kInk);
// A soft blurred shadow of a path, painted under what follows.
void SoftShadow(QPainter& p, const QPainterPath& path, QPointF offset, double blur, QColor colour);
// Text with the interface's shadow (dark, 2 pixels right and down) in a rectangle.
void ShadowText(QPainter& p, const QRectF& rect, int flags, const QString& text, const QFont& font,
                QColor colour = Qt::white, QColor shadow = QColor(25, 25, 25), double offset = 2);
// Outlined title text (fill gradient, outline, drop shadow).
void TitleText(QPainter& p, QPointF baselineCentre, const QString& text, const QFont& font, const QBrush& fill,
               QColor outline, double outlineWidth);

// Deterministic noise for textures.
double Hash01(int x, int y, int seed);
double ValueNoise(double x, double y, int seed);

// One generated resource.
struct Output {
    QString fileName;  // e.g. "INT_BKG.bmp"
    QImage image;      // for pictures
    QByteArray bytes;  // for other files
};

// The pictures of the main screen, positioned by their layout; shared by the mocks.
struct Interface {
    QImage background;
    QImage buttonUp, buttonDown, well;
    QImage scrollLeft[2], scrollRight[2], exit[2];
    QImage easels[4];
    QImage giloWave[7];   // GILOHEYT1-3, GILOHEY1-4
    QImage giloPaint[5];  // GETPAINT, REACH, UP, MID, DOWN
    QImage tipBox, tipBoxOk;
};

Interface DrawInterface();
std::vector<Output> InterfaceOutputs(const Interface& ui);
std::vector<Output> DialogPictures(const Interface& ui);
// The program icon at any size, with alpha, for the desktop's icon theme.
QImage DrawProgramIcon(int size);
std::vector<Output> Sounds();
std::vector<Output> Animations();

// Pieces shared by the bigger pictures.
void PaintEasel(QPainter& p, int stage, bool badge);  // 110 by 192, stage 0..3
struct GiloPose;
GiloPose WavePose(int frame);   // 0..6: GILOHEYT1-3, GILOHEY1-4
GiloPose PaintPose(int frame);  // 0..4: GETPAINT, REACH, UP, MID, DOWN

// Mock screens of the wizard steps, for looking at the artwork in place.
QImage MockStep(const Interface& ui, int step);

}  // namespace artgen
