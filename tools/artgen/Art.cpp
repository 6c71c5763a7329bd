/*
 * Drawing helpers shared by the art generator. LoadFonts fills a file-level Fonts that AppFonts
 * returns, and Canvas with BeginPaint gives a transparent, antialiased surface to draw on. The
 * file also provides colour mixing, gradients, outlined fills, soft shadows, outlined title text
 * and hash-based value noise. Opaque, FlattenOver and AvoidKey turn finished art into opaque RGB32
 * pictures, and FlattenOver and AvoidKey move any colour that would become pure black in RGB565 to
 * kNearBlack. After FlattenOver, pure black remains only where the art was more transparent than
 * the threshold.
 */
#include "Art.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
// Stays empty until LoadFonts finds a family; AppFonts hands out this same object.
Fonts g_fonts;
}

QFont Fonts::Regular(double pixelSize) const
{
    QFont f(family);
    // Pixel sizes are rounded to whole pixels, half away from zero: 10.5 becomes 11.
    f.setPixelSize(int(std::lround(pixelSize)));
    f.setWeight(QFont::Normal);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont Fonts::Bold(double pixelSize) const
{
    QFont f = Regular(pixelSize);
    f.setWeight(QFont::Bold);
    return f;
}

const Fonts& AppFonts() { return g_fonts; }

bool LoadFonts(const QString& fontDir)
{
    // Returns false as soon as either file fails to load; family ends up as the last family name
    // reported.
    for (const char* file : {"ComicNeue-Regular.otf", "ComicNeue-Bold.otf"}) {
        int id = QFontDatabase::addApplicationFont(QDir(fontDir).filePath(file));
        if (id < 0)
            return false;
        QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            g_fonts.family = families.first();
    }
    return !g_fonts.family.isEmpty();
}

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void BeginPaint(QPainter& p, QImage& image)
{
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// True when the pixel becomes 0 in RGB565: red and blue below 8 and green below 4, so (7, 3, 7)
// counts but (8, 0, 0) does not.
bool IsKeyIn565(QRgb pixel) { return (qRed(pixel) >> 3) == 0 && (qGreen(pixel) >> 2) == 0 && (qBlue(pixel) >> 3) == 0; }

// A colour that would become black after 565 reduction is moved to kNearBlack; every other colour
// is forced fully opaque.
static QRgb ClearOfKey(QRgb pixel) { return IsKeyIn565(pixel) ? kNearBlack.rgb() : (pixel | 0xff000000u); }

// Pixels with alpha below threshold become pure black. The others are composited over the matte as
// premultiplied + back × (255 − a) / 255; for a = 128, premultiplied red 128 over matte red 255
// that is 128 + 127 = 255.
QImage FlattenOver(const QImage& art, const QImage& matte, int threshold)
{
    QImage src = art.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage under = matte.convertToFormat(QImage::Format_RGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        // A matte smaller than the art repeats its last row, and its last column below.
        const QRgb* m = reinterpret_cast<const QRgb*>(under.constScanLine(std::min(y, under.height() - 1)));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            int a = qAlpha(s[x]);
            if (a < threshold) {
                o[x] = qRgb(0, 0, 0);
                continue;
            }
            QRgb u = m[std::min(x, under.width() - 1)];
            auto blend = [a](int premul, int back) { return std::clamp(premul + back * (255 - a) / 255, 0, 255); };
            o[x] = ClearOfKey(
                qRgb(blend(qRed(s[x]), qRed(u)), blend(qGreen(s[x]), qGreen(u)), blend(qBlue(s[x]), qBlue(u))));
        }
    }
    return out;
}

QImage FlattenOver(const QImage& art, QColor matte, int threshold)
{
    QImage plain(art.size(), QImage::Format_RGB32);
    plain.fill(matte);
    return FlattenOver(art, plain, threshold);
}

// Draws the art over a solid background with the painter's default source-over mode, without the
// black-key handling FlattenOver adds.
QImage Opaque(const QImage& art, QColor background)
{
    QImage out(art.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.drawImage(0, 0, art);
    p.end();
    return out;
}

void AvoidKey(QImage& image)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = ClearOfKey(line[x]);
    }
}

QColor Mix(QColor a, QColor b, double t)
{
    // Each channel, alpha included, moves t of the way from a to b and is rounded: t = 0.5 between
    // 0 and 255 gives 128.
    auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
}

// Mixing towards white or black at c's own alpha changes only the colour, not the transparency.
QColor Lighter(QColor c, double amount) { return Mix(c, QColor(255, 255, 255, c.alpha()), amount); }
QColor Darker(QColor c, double amount) { return Mix(c, QColor(0, 0, 0, c.alpha()), amount); }

QColor WithAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

QLinearGradient Vertical(double y0, double y1, std::initializer_list<std::pair<double, QColor>> stops)
{
    // x is fixed at 0, so the colour changes only with y; stop positions are fractions from y0 to
    // y1.
    QLinearGradient g(0, y0, 0, y1);
    for (auto& [at, colour] : stops)
        g.setColorAt(at, colour);
    return g;
}

void FillOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, double outline, QColor outlineColour)
{
    p.save();
    // An outline of 0 or less draws the fill alone, with no pen.
    if (outline > 0) {
        QPen pen(outlineColour, outline);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

void SoftShadow(QPainter& p, const QPainterPath& path, QPointF offset, double blur, QColor colour)
{
    // Concentric strokes of falling strength approximate a gaussian edge cheaply.
    p.save();
    p.translate(offset);
    // With blur 5 there are 5 strokes. The widest, 10 pixels, is drawn first with alpha × 1.6 ×
    // 0.3 / 5; the narrowest, 2 pixels, comes last with alpha × 1.6 × 0.86 / 5. The shape is then
    // filled at full colour.
    int steps = std::max(2, int(blur));
    for (int i = steps; i >= 1; --i) {
        double t = double(i) / steps;
        QColor c = colour;
        c.setAlphaF(colour.alphaF() / steps * 1.6 * (1.0 - t * 0.7));
        p.setPen(QPen(c, 2.0 * blur * t, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
}

void ShadowText(QPainter& p, const QRectF& rect, int flags, const QString& text, const QFont& font, QColor colour,
                QColor shadow, double offset)
{
    p.save();
    p.setFont(font);
    p.setPen(shadow);
    p.drawText(rect.adjusted(offset, offset, offset, offset), flags, text);
    p.setPen(colour);
    p.drawText(rect, flags, text);
    p.restore();
}

void TitleText(QPainter& p, QPointF baselineCentre, const QString& text, const QFont& font, const QBrush& fill,
               QColor outline, double outlineWidth)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    QRectF box = path.boundingRect();
    // The path is centred on baselineCentre.x and its text baseline is put at baselineCentre.y.
    path.translate(baselineCentre.x() - box.center().x(), baselineCentre.y());
    p.save();
    SoftShadow(p, path, QPointF(3, 4), 5, QColor(0, 0, 0, 120));
    // The outline pen is twice outlineWidth because the fill drawn next covers the inner half of
    // the stroke.
    QPen pen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.strokePath(path, pen);
    p.fillPath(path, fill);
    p.restore();
}

// Mixes the three integers into 32 bits and keeps the low 24, so the result lies in [0, 1) in
// steps of 1/2^24.
double Hash01(int x, int y, int seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / double(0x1000000);
}

// Blends the hashes of the four surrounding lattice points with the smoothstep t²(3 − 2t). At
// whole-number x and y it returns Hash01 at that point unchanged, and the result stays within [0,
// 1).
double ValueNoise(double x, double y, int seed)
{
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    double fx = x - xi, fy = y - yi;
    auto s = [](double t) { return t * t * (3 - 2 * t); };
    double a = Hash01(xi, yi, seed), b = Hash01(xi + 1, yi, seed);
    double c = Hash01(xi, yi + 1, seed), d = Hash01(xi + 1, yi + 1, seed);
    double top = a + (b - a) * s(fx), bottom = c + (d - c) * s(fx);
    return top + (bottom - top) * s(fy);
}

}  // namespace artgen
