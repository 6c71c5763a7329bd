/*
 * Checks the blitting, text and image-conversion functions against a plain per-pixel model of what
 * each should produce. Numbered fills a source with distinct values. Expected applies a copy one
 * pixel at a time, with all clipping, mirroring and keying written out. ExpectSame compares the
 * two images pixel by pixel. The same table of copy cases drives both the plain and the mirrored
 * copy, so each clipping situation is tried both ways.
 */
#include "platform/display/Blit.h"

#include <QFont>
#include <gtest/gtest.h>

using platform::PixelRect;
using platform::Surface;

namespace {

// Every pixel different and non-zero, so a misplaced copy shows.
Surface Numbered(int w, int h)
{
    // Values start at 100, so no pixel equals 0 or the destination fill of 7; a 4 by 3 surface
    // gives pixel (2, 1) the value 100 + 4 + 2 = 106.
    Surface surface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            surface.Row(y)[x] = static_cast<uint16_t>(100 + y * w + x);
    return surface;
}

// The plain per-pixel meaning of a copy, against which the clipped copies are checked.
Surface Expected(const Surface& before, int x, int y, const Surface& from, PixelRect source, bool mirror, bool keyed)
{
    // Starts from a copy of the destination, so pixels the copy never reaches keep their old
    // value.
    Surface result = before;
    for (int sy = source.top; sy < source.bottom; ++sy) {
        for (int sx = source.left; sx < source.right; ++sx) {
            // Source pixels outside the source surface are skipped, so a rectangle wider than its
            // surface copies only the part that overlaps it.
            if (sx < 0 || sy < 0 || sx >= from.Width() || sy >= from.Height())
                continue;
            // Mirroring sends the rightmost source column to x: for source {0, 0, 4, 3} at x = 1,
            // column 3 lands at 1 and column 0 lands at 4.
            const int dx = mirror ? x + (source.right - 1 - sx) : x + (sx - source.left);
            const int dy = y + (sy - source.top);
            if (dx < 0 || dy < 0 || dx >= result.Width() || dy >= result.Height())
                continue;
            const uint16_t pixel = from.At(sx, sy);
            // A pixel is dropped only when keying is asked for and the source has a key that the
            // pixel equals.
            if (keyed && from.HasColorKey() && pixel == from.ColorKey())
                continue;
            result.Row(dy)[dx] = pixel;
        }
    }
    return result;
}

void ExpectSame(const Surface& actual, const Surface& expected)
{
    // ASSERT returns from this helper at the first mismatch, so one misplaced copy reports a
    // single pixel instead of flooding the log.
    ASSERT_EQ(actual.Width(), expected.Width());
    ASSERT_EQ(actual.Height(), expected.Height());
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x)
            ASSERT_EQ(actual.At(x, y), expected.At(x, y)) << "at " << x << "," << y;
}

struct CopyCase {
    const char* name;
    int x, y;
    // Right and bottom are exclusive, as the loops in Expected treat them.
    PixelRect source;
};

// The destination is 7 by 6 and the source 4 by 3; "past the right and bottom" at (5, 4), for
// example, leaves only a 2 by 2 corner visible.
const CopyCase kCopyCases[] = {
    {"inside", 1, 1, {0, 0, 4, 3}},
    {"past the left and top", -2, -1, {0, 0, 4, 3}},
    {"past the right and bottom", 5, 4, {0, 0, 4, 3}},
    {"fully outside right", 7, 0, {0, 0, 4, 3}},
    {"fully outside left", -4, 0, {0, 0, 4, 3}},
    {"fully outside below", 0, 6, {0, 0, 4, 3}},
    {"part of the source", 2, 2, {1, 1, 3, 3}},
    {"source rectangle beyond its surface", 0, 0, {-2, -1, 6, 5}},
    {"both clipped", -1, 4, {-1, 0, 5, 3}},
};

}  // namespace

TEST(Blit, CopiesOnlyWhatLiesInsideBothSurfaces)
{
    const Surface from = Numbered(4, 3);
    for (const CopyCase& c : kCopyCases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case, so pixels left by an earlier case cannot pass as correct.
        Surface to(7, 6);
        to.Fill(7);
        // The expectation is taken before the copy, because Blit writes into the same surface.
        const Surface expected = Expected(to, c.x, c.y, from, c.source, false, false);
        platform::Blit(to, c.x, c.y, from, c.source, false);
        ExpectSame(to, expected);
    }
}

TEST(Blit, MirrorReversesRowsAndClipsTheRightSide)
{
    const Surface from = Numbered(4, 3);
    for (const CopyCase& c : kCopyCases) {
        SCOPED_TRACE(c.name);
        Surface to(7, 6);
        to.Fill(7);
        const Surface expected = Expected(to, c.x, c.y, from, c.source, true, false);
        platform::MirrorBlit(to, c.x, c.y, from, c.source);
        ExpectSame(to, expected);
    }
}

TEST(Blit, ColourKeySkipsBlackOnlyWhenKeyed)
{
    Surface from = Numbered(4, 3);
    // Source (1, 1) lands at (2, 2) after the offset of 1, which the check at the end of the loop
    // relies on.
    from.Row(1)[1] = 0;
    from.Row(2)[3] = 0;
    from.SetColorKey(0);
    for (bool keyed : {true, false}) {
        SCOPED_TRACE(keyed ? "keyed" : "opaque");
        Surface to(6, 5);
        to.Fill(7);
        const Surface expected = Expected(to, 1, 1, from, {0, 0, 4, 3}, false, keyed);
        platform::Blit(to, 1, 1, from, {0, 0, 4, 3}, keyed);
        ExpectSame(to, expected);
        // With keying the fill of 7 shows through; without it the black pixel is copied.
        EXPECT_EQ(to.At(2, 2), keyed ? 7 : 0);
    }
}

TEST(Blit, StretchDoublesEveryPixel)
{
    const Surface from = Numbered(3, 2);
    Surface to(8, 5);
    to.Fill(7);
    // A 6 by 4 destination rectangle from a 3 by 2 source gives a factor of 2 each way, so the
    // check maps each destination pixel back by halving its coordinates.
    platform::StretchBlit(to, {1, 1, 7, 5}, from, {0, 0, 3, 2});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(to.At(1 + x, 1 + y), from.At(x / 2, y / 2)) << x << "," << y;
    // Corners outside the destination rectangle must keep the fill.
    EXPECT_EQ(to.At(0, 0), 7);
    EXPECT_EQ(to.At(7, 4), 7);
}

TEST(Blit, TextStaysInsideItsBox)
{
    Surface surface(200, 60);
    const PixelRect box{20, 10, 180, 50};
    QFont font;
    font.setPixelSize(16);
    // Any non-zero pixel is counted as painted, so the test depends on a new surface starting at
    // zero.
    platform::DrawText(surface, "Make Bigger", box, 0xFFFFFF, &font, platform::kTextCentre | platform::kTextWordWrap);
    int painted = 0;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            if (surface.At(x, y) == 0)
                continue;
            ++painted;
            EXPECT_TRUE(x >= box.left && x < box.right && y >= box.top && y < box.bottom) << x << "," << y;
        }
    }
    // Guards against passing by painting nothing at all.
    EXPECT_GT(painted, 20);
}

TEST(Blit, SurfaceFromImageConvertsToRgb565)
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(10, 20, 200));
    const Surface surface = platform::SurfaceFromImage(image);
    ASSERT_EQ(surface.Width(), 2);
    // Expected values come from Rgb565 itself, so the image path must agree with that conversion
    // rather than with particular bit patterns.
    EXPECT_EQ(surface.At(0, 0), platform::Rgb565(255, 0, 0));
    EXPECT_EQ(surface.At(1, 0), platform::Rgb565(10, 20, 200));
    // A null image yields an empty surface, not a failure.
    EXPECT_TRUE(platform::SurfaceFromImage(QImage()).IsEmpty());
}
