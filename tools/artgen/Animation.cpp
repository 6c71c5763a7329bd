/*
 * Draws the 24 frames of a looping animation and encodes them as a GIF89a without any GIF library.
 * Frame paints each picture with the shared Art helpers and flattens it onto the accent colour.
 * Gif maps every pixel to a fixed 256-entry Palette, compresses the indices with Lzw and splits
 * the result into sub-blocks; Lzw writes its codes through BitWriter. Animations ties these
 * together into one output named 251.gif.
 */
#include "Art.h"

#include <QRadialGradient>

#include <cmath>
#include <unordered_map>

// The about box's animation (resource 251): a brush paints a rainbow on a little canvas,
// looping without end. Written as an animated GIF, which Qt's QMovie plays.

namespace artgen {

namespace {

// At 10 hundredths of a second per frame, one loop of 24 frames lasts 2.4 seconds.
constexpr int kWidth = 72, kHeight = 56, kFrames = 24;

// Palette: the dialog blue exactly, then a 6x7x6 colour cube, then white and gold.
struct Palette {
    // 1 accent + 6×7×6 = 252 cube colours + 3 fixed colours gives the 256 entries the GIF header
    // declares.
    std::vector<QRgb> colours;
    Palette()
    {
        colours.push_back(kAccent.rgb());
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 6; ++b)
                    colours.push_back(qRgb(r * 51, g * 255 / 6, b * 51));
        colours.push_back(qRgb(255, 255, 255));
        colours.push_back(kGold.rgb());
        colours.push_back(qRgb(250, 244, 230));
        while (colours.size() < 256)
            colours.push_back(qRgb(0, 0, 0));
    }
    uint8_t Index(QRgb c) const
    {
        // The accent is matched on RGB alone, so the background Opaque fills with it always lands
        // on index 0 rather than on a nearest neighbour.
        if ((c & 0xffffff) == (kAccent.rgb() & 0xffffff))
            return 0;
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < 256; ++i) {
            int dr = qRed(c) - qRed(colours[i]), dg = qGreen(c) - qGreen(colours[i]), db = qBlue(c) - qBlue(colours[i]);
            // A squared distance weighted 3, 4, 2 for red, green and blue; ties keep the lower
            // index because only a strictly smaller distance replaces the best.
            int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return uint8_t(best);
    }
};

// Packs variable-width codes least significant bit first, the bit order GIF data uses.
class BitWriter {
public:
    void Put(int code, int size)
    {
        // Fewer than 8 bits are pending before each call, and codes are at most 12 bits wide, so
        // m_bits never needs more than 19 bits.
        m_bits |= uint32_t(code) << m_count;
        m_count += size;
        while (m_count >= 8) {
            m_bytes.push_back(char(m_bits & 0xff));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    QByteArray Finish()
    {
        // The last partial byte is written with its unused high bits zero.
        if (m_count > 0)
            m_bytes.push_back(char(m_bits & 0xff));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    uint32_t m_bits = 0;
    int m_count = 0;
};

// GIF's variable-width LZW over 8-bit indices.
QByteArray Lzw(const std::vector<uint8_t>& pixels)
{
    // Code 256 resets the dictionary and 257 ends the data; new strings are numbered from 258, and
    // codes start 9 bits wide.
    const int clear = 256, end = 257;
    BitWriter out;
    std::unordered_map<uint32_t, int> dictionary;
    int next = 258, size = 9;
    out.Put(clear, size);
    int prefix = pixels.empty() ? 0 : pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        // A string is keyed by its prefix code (below 4096) shifted left 8 bits, joined with the
        // next index.
        uint32_t key = uint32_t(prefix) << 8 | pixels[i];
        auto found = dictionary.find(key);
        if (found != dictionary.end()) {
            prefix = found->second;
            continue;
        }
        out.Put(prefix, size);
        if (next < 4096) {
            // When next reaches 512 the width becomes 10 bits before code 512 is assigned; the
            // same happens at 1024 and 2048.
            if (next == (1 << size))
                ++size;
            dictionary.emplace(key, next++);
        } else {
            // Once 4096 codes exist, a clear code is sent at the current 12-bit width and
            // numbering starts again at 258 with 9 bits; the current pair is not added.
            out.Put(clear, size);
            dictionary.clear();
            next = 258;
            size = 9;
        }
        prefix = pixels[i];
    }
    // The pending string and the end code still have to be written before the bits are flushed.
    out.Put(prefix, size);
    out.Put(end, size);
    return out.Finish();
}

QByteArray Gif(const std::vector<QImage>& frames, int delayHundredths)
{
    Palette palette;
    QByteArray gif("GIF89a");
    auto u16 = [&](int v) {
        gif.append(char(v & 0xff));
        gif.append(char((v >> 8) & 0xff));
    };
    u16(kWidth);
    u16(kHeight);
    // 0xF7 marks a global colour table of 2^(7+1) = 256 entries.
    gif.append(char(0xF7));  // global colour table of 256 entries
    // Background colour index 0, then pixel aspect ratio 0 (not given).
    gif.append(char(0));
    gif.append(char(0));
    for (QRgb c : palette.colours) {
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    // The NETSCAPE2.0 application extension with a loop count of 0 makes players repeat the frames
    // without end.
    gif.append(QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19));  // loop forever
    for (const QImage& frame : frames) {
        // The packed byte 0x04 sets disposal method 1, and no transparency flag is set.
        gif.append(QByteArray("\x21\xF9\x04\x04", 4));  // graphic control: keep the frame
        u16(delayHundredths);
        // Transparent index 0 (unused while the flag is off), then the extension's terminator.
        gif.append(char(0));
        gif.append(char(0));
        // Image descriptor: each frame covers the whole 72x56 area from (0, 0); the packed byte 0
        // means no local table and no interlacing.
        gif.append(char(0x2C));
        u16(0);
        u16(0);
        u16(kWidth);
        u16(kHeight);
        gif.append(char(0));
        std::vector<uint8_t> indices;
        indices.reserve(kWidth * kHeight);
        QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                indices.push_back(palette.Index(rgb.pixel(x, y)));
        // A minimum code size of 8 puts the clear and end codes at 256 and 257, the values Lzw
        // uses.
        gif.append(char(8));  // minimum code size
        QByteArray data = Lzw(indices);
        // The compressed data goes out in sub-blocks of at most 255 bytes, each led by its length,
        // and a zero-length block ends the frame.
        for (int at = 0; at < data.size(); at += 255) {
            int n = std::min<int>(255, int(data.size()) - at);
            gif.append(char(n));
            gif.append(data.mid(at, n));
        }
        gif.append(char(0));
    }
    // 0x3B is the GIF trailer.
    gif.append(char(0x3B));
    return gif;
}

QImage Frame(int index)
{
    QImage art = Canvas(kWidth, kHeight);
    QPainter p;
    BeginPaint(p, art);
    // A little framed canvas.
    QRectF canvas(8, 8, 56, 40);
    QPainterPath frame;
    frame.addRoundedRect(canvas.adjusted(-3, -3, 3, 3), 3, 3);
    FillOutlined(p, frame, Vertical(5, 51, {{0, QColor(252, 222, 140)}, {1, QColor(190, 130, 46)}}), 1,
                 QColor(90, 50, 12));
    p.fillRect(canvas, QColor(250, 244, 230));
    // Painting progress: the first 16 frames draw the arc, then it rests and fades.
    double progress = std::min(1.0, index / 15.0);
    double fade = index < 20 ? 1.0 : 1.0 - (index - 19) / 5.0;
    const QColor bands[] = {QColor(228, 50, 50), QColor(246, 140, 40), QColor(250, 212, 50), QColor(70, 180, 80),
                            QColor(50, 120, 220)};
    QPointF centre(36, 46);
    p.save();
    p.setClipRect(canvas);
    for (int b = 0; b < 5; ++b) {
        double r = 28 - b * 4;
        QColor c = bands[b];
        c.setAlphaF(fade);
        p.setPen(QPen(c, 4.2, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree. Starting at 180° with a negative span
        // sweeps clockwise over the top, so a progress of 0.5 gives −1440, a quarter turn.
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 180 * 16, int(-180 * 16 * progress));
    }
    p.restore();
    // The brush, its tip at the end of the arc.
    if (index < 20) {
        // a runs from π down to 0 as progress goes 0 → 1, and y is negated because screen y points
        // down. Radius 20 is the middle band's (28 − 2×4), so the tip follows the yellow arc.
        double a = M_PI * (1 - progress);
        QPointF tip = centre + QPointF(std::cos(a), -std::sin(a)) * 20;
        QPointF dir(0.55, -0.83);
        p.setPen(QPen(QColor(20, 14, 20), 5.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(tip + dir * 6, tip + dir * 30);
        p.setPen(QPen(QColor(176, 62, 48), 3.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(tip + dir * 12, tip + dir * 30);
        p.setPen(QPen(QColor(210, 214, 224), 4.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(tip + dir * 6, tip + dir * 12);
        // The paint on the tip takes the band reached so far, for example progress 0.5 gives band
        // 2.
        p.setPen(QPen(bands[std::min(4, int(progress * 5))], 3.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(tip + dir * 1.5, tip + dir * 6);
    } else {
        // A sparkle when it is done.
        p.setPen(QPen(QColor(255, 255, 255, int(255 * fade)), 1.6, Qt::SolidLine, Qt::RoundCap));
        QPointF s(56, 14);
        p.drawLine(s + QPointF(-4, 0), s + QPointF(4, 0));
        p.drawLine(s + QPointF(0, -4), s + QPointF(0, 4));
    }
    p.end();
    // Flattening onto kAccent makes every background pixel exactly palette entry 0.
    return Opaque(art, kAccent);
}

}  // namespace

// Returns a single output, 251.gif, holding all 24 frames at 10 hundredths of a second each.
std::vector<Output> Animations()
{
    std::vector<QImage> frames;
    for (int i = 0; i < kFrames; ++i)
        frames.push_back(Frame(i));
    return {{"251.gif", {}, Gif(frames, 10)}};
}

}  // namespace artgen
