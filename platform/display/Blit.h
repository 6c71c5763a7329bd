#pragma once

#include "platform/display/Surface.h"

#include <QImage>
#include <string_view>

class QFont;

// Copies between RGB565 surfaces. Every operation clips against both surfaces, so a
// rectangle that reaches outside either one copies only the part inside both.

namespace platform {

// Half-open pixel rectangle: left <= x < right, top <= y < bottom.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
};

// Copies `source` of `from` to (x, y) of `to`, unscaled. With `keyed`, pixels equal to
// the source surface's colour key are skipped (nothing is skipped when it has none).
void Blit(Surface& to, int x, int y, const Surface& from, PixelRect source, bool keyed);

// Copies `source` of `from` to (x, y) of `to`, every pixel grown to `factor` by `factor`
// pixels (crisp, as nearest-pixel scaling by a whole factor is). `keyed` as for Blit.
void BlitWhole(Surface& to, int x, int y, const Surface& from, PixelRect source, int factor, bool keyed);

// Copies `source` of `from` onto `destination` of `to`, scaled by nearest pixel.
void StretchBlit(Surface& to, PixelRect destination, const Surface& from, PixelRect source);

// Copies `source` of `from` to (x, y) of `to` reversed left to right: the source's last
// column lands on column x.
void MirrorBlit(Surface& to, int x, int y, const Surface& from, PixelRect source);

// Text onto a surface, drawn in place through a QImage over the surface's memory.
enum TextFlags : unsigned {
    kTextLeft = 0,
    kTextCentre = 1,  // horizontally
    kTextWordWrap = 2,
};
// `rgb` is 0xRRGGBB; text is UTF-8; a null font draws in the application's default font.
void DrawText(Surface& to, std::string_view text, PixelRect box, uint32_t rgb, const QFont* font, unsigned flags);

// The surface's pixels as an image that shares its memory (valid while the surface lives
// and is not resized).
QImage WrapSurface(Surface& surface);

// A new surface holding the image converted to RGB565; empty for a null image.
Surface SurfaceFromImage(const QImage& image);

}  // namespace platform
