/*
 * Rasterizes triangles into a 16-bit RGB565 colour buffer, with an optional 16-bit depth buffer.
 * DrawTriangle drops anticlockwise or degenerate triangles and clips the bounding box to the
 * target. It narrows each row to a span using the edge functions, then tests every pixel centre
 * exactly under the top-left rule. Surviving pixels get barycentric interpolation of z, lit colour
 * and texture coordinates, a depth test through DepthValue, and ordered dithering to RGB565. The
 * depth test assumes ClearDepth has filled the buffer, because a pixel is drawn only when its
 * value is no greater than the stored one.
 */
#include "platform/scene/Rasterizer.h"

#include "foundation/FillWords.h"

#include <algorithm>
#include <cmath>

namespace scene {

// Maps z linearly so the front plane gives 0 and the back plane gives 65535; e.g. z = 50.5 gives
// floor(49.5 / 99 * 65535) = floor(32767.5) = 32767. The clamp pins z outside the planes to the
// ends instead of overflowing the cast.
uint16_t DepthValue(double z)
{
    double d = std::floor((z - kFrontPlane) / (kBackPlane - kFrontPlane) * 65535.0);
    return static_cast<uint16_t>(std::clamp(d, 0.0, 65535.0));
}

void ClearDepth(const RenderTarget& target)
{
    if (!target.depth)
        return;
    // Rows are cleared one at a time because depthPitch may exceed the width.
    for (int y = 0; y < target.height; ++y)
        foundation::FillWords(target.depth + static_cast<size_t>(y) * target.depthPitch, size_t(target.width),
                              kDepthCleared);
}

namespace {

// Ordered-dither thresholds, each (k + 0.5) / 16 for a distinct k from 0 to 15, so every threshold
// lies strictly between 0 and 1.
constexpr float kBayer[4][4] = {
    {0.5f / 16, 8.5f / 16, 2.5f / 16, 10.5f / 16},
    {12.5f / 16, 4.5f / 16, 14.5f / 16, 6.5f / 16},
    {3.5f / 16, 11.5f / 16, 1.5f / 16, 9.5f / 16},
    {15.5f / 16, 7.5f / 16, 13.5f / 16, 5.5f / 16},
};

inline uint16_t Dither(Colour c, int x, int y)
{
    float t = kBayer[y & 3][x & 3];
    int r = std::min(31, static_cast<int>(std::clamp(c.r, 0.0f, 1.0f) * 31.0f + t));
    int g = std::min(63, static_cast<int>(std::clamp(c.g, 0.0f, 1.0f) * 63.0f + t));
    int b = std::min(31, static_cast<int>(std::clamp(c.b, 0.0f, 1.0f) * 31.0f + t));
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

// Twice the signed area of (v0, v1, p); positive when p is right of v0->v1 on screen.
inline double Edge(double x0, double y0, double x1, double y1, double px, double py)
{
    return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
}

// Top edges run right along a row; left edges run up. Pixels on them are filled.
inline bool IsTopLeft(double x0, double y0, double x1, double y1) { return (y0 == y1 && x1 > x0) || y1 < y0; }

}  // namespace

void DrawTriangle(const RenderTarget& target, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                  const Texture* texture, bool depthBuffering)
{
    // With y pointing down, corners that run clockwise on screen give a positive value; e.g. a
    // (0,0), b (1,0), c (0,1) gives 1.
    double area = Edge(a.x, a.y, b.x, b.y, c.x, c.y);
    // The negated comparison also rejects a NaN area.
    if (!(area > 0) || !std::isfinite(area))
        return;  // back face, degenerate, or corners off every scale

    // Clamped in floating point first, so far-away corners never overflow an int.
    auto clamp = [](double v, int limit) { return static_cast<int>(std::clamp(v, -1.0, double(limit))); };
    // Floor and ceil widen the box to whole pixels before it is cut to the target. A triangle
    // wholly off one side ends with min above max; e.g. all x below 0 gives minX 0 and maxX -1.
    int minX = std::max(0, clamp(std::floor(std::min({a.x, b.x, c.x})), target.width));
    int maxX = std::min(target.width - 1, clamp(std::ceil(std::max({a.x, b.x, c.x})), target.width));
    int minY = std::max(0, clamp(std::floor(std::min({a.y, b.y, c.y})), target.height));
    int maxY = std::min(target.height - 1, clamp(std::ceil(std::max({a.y, b.y, c.y})), target.height));
    if (minX > maxX || minY > maxY)
        return;

    // Edge i is opposite corner i; its function is the weight of that corner.
    const bool topLeft0 = IsTopLeft(b.x, b.y, c.x, c.y);
    const bool topLeft1 = IsTopLeft(c.x, c.y, a.x, a.y);
    const bool topLeft2 = IsTopLeft(a.x, a.y, b.x, b.y);
    // Dividing an edge function by the area turns it into a barycentric weight; the three weights
    // sum to 1.
    const double inverseArea = 1.0 / area;
    // Depth is tested only when the caller asks for it and the target has a buffer.
    const bool testDepth = depthBuffering && target.depth;

    // Each edge function is linear along a row: w(x) = slope * x + offset. Its sign change
    // bounds the row's span; the exact test below still decides each pixel.
    const double slope[3] = {-(double(c.y) - b.y), -(double(a.y) - c.y), -(double(b.y) - a.y)};
    for (int py = minY; py <= maxY; ++py) {
        // Rows are sampled at pixel centres, and offset is each edge function at x = 0 on that
        // row.
        double cy = py + 0.5;
        double offset[3] = {Edge(b.x, b.y, c.x, c.y, 0, cy), Edge(c.x, c.y, a.x, a.y, 0, cy),
                            Edge(a.x, a.y, b.x, b.y, 0, cy)};
        double from = minX, to = maxX;
        for (int i = 0; i < 3; ++i) {
            // An edge whose function grows with x rules out pixels left of its zero crossing, at
            // px = -offset / slope - 0.5. One that shrinks with x bounds the right end. A pixel of
            // margin on each side absorbs rounding, and the exact test below still decides. An
            // edge that is constant along the row and negative empties the row.
            if (slope[i] > 0)
                from = std::max(from, std::floor(-offset[i] / slope[i] - 0.5) - 1);
            else if (slope[i] < 0)
                to = std::min(to, std::ceil(-offset[i] / slope[i] - 0.5) + 1);
            else if (offset[i] < 0)
                to = from - 1;
        }
        if (from > to)
            continue;
        uint16_t* colourRow = target.colour + static_cast<size_t>(py) * target.colourPitch;
        // depthRow is read only under testDepth, which requires target.depth.
        uint16_t* depthRow = target.depth ? target.depth + static_cast<size_t>(py) * target.depthPitch : nullptr;
        for (int px = static_cast<int>(from); px <= static_cast<int>(to); ++px) {
            double cx = px + 0.5;
            double w0 = Edge(b.x, b.y, c.x, c.y, cx, cy);
            double w1 = Edge(c.x, c.y, a.x, a.y, cx, cy);
            double w2 = Edge(a.x, a.y, b.x, b.y, cx, cy);
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            // A centre exactly on an edge is filled only if that edge is a top or left edge, so a
            // centre on an edge shared by two adjacent triangles is filled by one of them.
            if ((w0 == 0 && !topLeft0) || (w1 == 0 && !topLeft1) || (w2 == 0 && !topLeft2))
                continue;
            double l0 = w0 * inverseArea, l1 = w1 * inverseArea, l2 = w2 * inverseArea;
            // z is interpolated linearly in screen space, with no perspective divide.
            double z = l0 * a.z + l1 * b.z + l2 * c.z;
            // Points nearer than the front plane or beyond the back plane are clipped pixel by
            // pixel.
            if (z < kFrontPlane || z > kBackPlane)
                continue;
            if (testDepth) {
                uint16_t d = DepthValue(z);
                // Equal depth passes, so a later triangle at the same depth overwrites an earlier
                // one.
                if (d > depthRow[px])
                    continue;
                depthRow[px] = d;
            }
            float fl0 = float(l0), fl1 = float(l1), fl2 = float(l2);
            Colour lit{fl0 * a.lit.r + fl1 * b.lit.r + fl2 * c.lit.r, fl0 * a.lit.g + fl1 * b.lit.g + fl2 * c.lit.g,
                       fl0 * a.lit.b + fl1 * b.lit.b + fl2 * c.lit.b};
            if (texture) {
                // The texel multiplies the lit colour, so a white lit colour shows the texel
                // unchanged.
                Colour t = texture->Sample(fl0 * a.u + fl1 * b.u + fl2 * c.u, fl0 * a.v + fl1 * b.v + fl2 * c.v);
                lit = {lit.r * t.r, lit.g * t.g, lit.b * t.b};
            }
            colourRow[px] = Dither(lit, px, py);
        }
    }
}

}  // namespace scene
