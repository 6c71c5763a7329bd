/*
 * Copies rectangles between RGB565 surfaces, either plain, colour-keyed, grown by a whole factor,
 * stretched by nearest pixel or mirrored. It also draws text onto a surface through a QImage that
 * shares its memory, and turns images into surfaces. Blit and MirrorBlit share ClipCopy, which
 * shrinks the source rectangle and shifts the destination point together, so every row they touch
 * lies inside both surfaces. BlitWhole and StretchBlit clip inside their own loops.
 */
#include "platform/display/Blit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Narrows `source` to `from` and the destination (x, y) to `to`, moving both together.
// For a mirrored copy the destination runs the other way, so clipping the source's left
// side trims the destination's right side.
bool ClipCopy(const Surface& to, int& x, int& y, const Surface& from, PixelRect& source, bool mirror)
{
    // Works on copies, so source, x and y are written back only when something is left to copy.
    PixelRect s = source;
    int dx = x, dy = y;
    // Source against its surface.
    if (s.left < 0) {
        // Straight copy: trimming the source's left edge moves the destination right, so left -3
        // at x 10 becomes left 0 at x 13. When mirrored, the source's left edge lands at the
        // destination's right end, so x stays put.
        if (!mirror)
            dx -= s.left;
        s.left = 0;
    }
    if (s.right > from.Width()) {
        if (mirror)
            dx += s.right - from.Width();
        s.right = from.Width();
    }
    if (s.top < 0) {
        dy -= s.top;
        s.top = 0;
    }
    s.bottom = std::min(s.bottom, from.Height());
    if (s.IsEmpty())
        return false;
    // Destination against its surface.
    if (dx < 0) {
        // Destination columns left of 0 come from the source's right end when mirrored: dx -2
        // drops the source's last two columns, otherwise its first two.
        if (mirror)
            s.right += dx;
        else
            s.left -= dx;
        dx = 0;
    }
    // How far the copy would run past the destination's right edge. When mirrored, those columns
    // come from the source's left side.
    int overRight = dx + s.Width() - to.Width();
    if (overRight > 0) {
        if (mirror)
            s.left += overRight;
        else
            s.right -= overRight;
    }
    if (dy < 0) {
        s.top -= dy;
        dy = 0;
    }
    int overBottom = dy + s.Height() - to.Height();
    if (overBottom > 0)
        s.bottom -= overBottom;
    if (s.IsEmpty())
        return false;
    source = s;
    x = dx;
    y = dy;
    return true;
}

}  // namespace

void Blit(Surface& to, int x, int y, const Surface& from, PixelRect source, bool keyed)
{
    if (!ClipCopy(to, x, y, from, source, false))
        return;
    const size_t width = static_cast<size_t>(source.Width());
    // The key is applied only when asked for and when the source has one set; otherwise each row
    // is a single memcpy.
    const bool useKey = keyed && from.HasColorKey();
    const uint16_t key = from.ColorKey();
    for (int row = 0; row < source.Height(); ++row) {
        const uint16_t* in = from.Row(source.top + row) + source.left;
        uint16_t* out = to.Row(y + row) + x;
        if (!useKey) {
            std::memcpy(out, in, width * sizeof(uint16_t));
            continue;
        }
        for (size_t i = 0; i < width; ++i) {
            if (in[i] != key)
                out[i] = in[i];
        }
    }
}

void BlitWhole(Surface& to, int x, int y, const Surface& from, PixelRect source, int factor, bool keyed)
{
    // A factor of 1 or less, including zero or negative, falls back to the unscaled copy.
    if (factor <= 1) {
        Blit(to, x, y, from, source, keyed);
        return;
    }
    // In source pixels: the part of the source inside its surface and, once grown, inside `to`.
    const auto firstInside = [factor](int at) { return at >= 0 ? 0 : -at / factor; };
    // Source pixels from the start up to the destination's far edge, rounded up. With x 10, width
    // 25 and factor 4 this is (25 - 10 + 3) / 4 = 4, and the last block is cut at column 25.
    const auto countInside = [factor](int at, int extent) { return (extent - at + factor - 1) / factor; };
    source.left = std::max(source.left, 0);
    source.top = std::max(source.top, 0);
    // The right edge is capped at the source surface and at the last source column whose block
    // still reaches into `to`.
    source.right = std::min({source.right, from.Width(), source.left + countInside(x, to.Width())});
    source.bottom = std::min({source.bottom, from.Height(), source.top + countInside(y, to.Height())});
    const int skipX = firstInside(x), skipY = firstInside(y);
    // Nothing shows when every remaining column or row lies wholly before the destination's edge.
    if (source.Width() <= skipX || source.Height() <= skipY)
        return;
    const bool useKey = keyed && from.HasColorKey();
    const uint16_t key = from.ColorKey();
    const int width = to.Width();
    // Destination columns of the source's columns, clipped to `to`.
    const int firstColumn = source.left + skipX;
    // The destination columns covered by the visible blocks; they let a finished line be copied
    // down the rest of its block.
    const int spanLeft = std::max(x + skipX * factor, 0);
    const int spanRight = std::min(x + (source.right - source.left) * factor, width);
    for (int sy = source.top + skipY; sy < source.bottom; ++sy) {
        const uint16_t* in = from.Row(sy);
        const int top = y + (sy - source.top) * factor;
        // Each source row becomes `factor` destination rows clipped to `to`: top -3 with factor 4
        // leaves only row 0.
        const int firstRow = std::max(top, 0), endRow = std::min(top + factor, to.Height());
        for (int ty = firstRow; ty < endRow; ++ty) {
            uint16_t* out = to.Row(ty);
            // An opaque row is the same on every line of its block: grow it once, copy it.
            if (!useKey && ty > firstRow) {
                std::memcpy(out + spanLeft, to.Row(firstRow) + spanLeft, size_t(spanRight - spanLeft) * sizeof(uint16_t));
                continue;
            }
            for (int sx = firstColumn; sx < source.right; ++sx) {
                const uint16_t pixel = in[sx];
                if (useKey && pixel == key)
                    continue;
                const int left = x + (sx - source.left) * factor;
                // A block wholly inside is filled by a short loop; a block crossing an edge is cut
                // by the range given to fill.
                if (left >= 0 && left + factor <= width) {
                    for (int i = 0; i < factor; ++i)
                        out[left + i] = pixel;
                } else {
                    std::fill(out + std::max(left, 0), out + std::min(left + factor, width), pixel);
                }
            }
        }
    }
}

void StretchBlit(Surface& to, PixelRect destination, const Surface& from, PixelRect source)
{
    if (destination.IsEmpty() || source.IsEmpty())
        return;
    const int64_t dw = destination.Width(), dh = destination.Height();
    const int64_t sw = source.Width(), sh = source.Height();
    const int top = std::max(destination.top, 0), bottom = std::min(destination.bottom, to.Height());
    const int left = std::max(destination.left, 0), right = std::min(destination.right, to.Width());
    for (int y = top; y < bottom; ++y) {
        // Sample at the destination pixel's centre.
        int sy = source.top + static_cast<int>(((y - destination.top) * 2 + 1) * sh / (2 * dh));
        // Source rows or columns outside `from` are skipped, leaving those destination pixels as
        // they were.
        if (sy < 0 || sy >= from.Height())
            continue;
        const uint16_t* in = from.Row(sy);
        uint16_t* out = to.Row(y);
        for (int x = left; x < right; ++x) {
            int sx = source.left + static_cast<int>(((x - destination.left) * 2 + 1) * sw / (2 * dw));
            if (sx >= 0 && sx < from.Width())
                out[x] = in[sx];
        }
    }
}

void MirrorBlit(Surface& to, int x, int y, const Surface& from, PixelRect source)
{
    if (!ClipCopy(to, x, y, from, source, true))
        return;
    const int width = source.Width();
    for (int row = 0; row < source.Height(); ++row) {
        const uint16_t* in = from.Row(source.top + row) + source.left;
        uint16_t* out = to.Row(y + row) + x;
        // Reads the clipped source backwards, so its last column lands at x.
        for (int i = 0; i < width; ++i)
            out[i] = in[width - 1 - i];
    }
}

QImage WrapSurface(Surface& surface)
{
    if (surface.IsEmpty())
        return {};
    // Bytes per line are width * 2 because every pixel is one 16-bit word; painting on the image
    // writes straight into the surface.
    return QImage(reinterpret_cast<uchar*>(surface.Pixels()), surface.Width(), surface.Height(),
                  static_cast<qsizetype>(surface.Width()) * 2, QImage::Format_RGB16);
}

void DrawText(Surface& to, std::string_view text, PixelRect box, uint32_t rgb, const QFont* font, unsigned flags)
{
    QImage image = WrapSurface(to);
    if (image.isNull() || box.IsEmpty() || text.empty())
        return;
    QPainter painter(&image);
    if (font)
        painter.setFont(*font);
    // Only the low 24 bits are used, read as 0xRRGGBB.
    painter.setPen(QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                          static_cast<int>(rgb & 0xFF)));
    painter.setClipRect(QRect(box.left, box.top, box.Width(), box.Height()));

    // Lines are broken at words and each one placed on whole pixels, as the platform's
    // text drawing does: a line centred on a half pixel would blur every stem.
    QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Newlines become Qt's line separator, so the layout breaks lines there.
    string.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(string, painter.font());
    QTextOption option;
    option.setWrapMode((flags & kTextWordWrap) ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    // Line spacing is rounded up to whole pixels, so every line's y is an integer.
    const int lineHeight = qCeil(QFontMetricsF(painter.font()).height());
    layout.beginLayout();
    int y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line wraps at the box width. Its position is relative to the layout and is moved to
        // box.top when drawn.
        line.setLineWidth(box.Width());
        line.setPosition(QPointF(0, y));
        y += lineHeight;
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        int x = box.left;
        if (flags & kTextCentre)
            x += (box.Width() - qCeil(line.naturalTextWidth())) / 2;
        // Subtracting line.x() cancels any offset the layout gave the line, so it starts exactly
        // at x.
        line.draw(&painter, QPointF(x - line.x(), box.top));
    }
}

Surface SurfaceFromImage(const QImage& image)
{
    if (image.isNull())
        return {};
    // Converting first makes every scan line hold RGB565 words. The copy goes row by row because
    // an image line may be padded beyond width * 2 bytes.
    const QImage converted = image.convertToFormat(QImage::Format_RGB16);
    Surface surface(converted.width(), converted.height());
    if (surface.IsEmpty())
        return surface;
    const size_t rowBytes = static_cast<size_t>(surface.Width()) * sizeof(uint16_t);
    for (int y = 0; y < surface.Height(); ++y)
        std::memcpy(surface.Row(y), converted.constScanLine(y), rowBytes);
    return surface;
}

}  // namespace platform
