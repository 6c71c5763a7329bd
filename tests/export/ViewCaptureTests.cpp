#include "export/core/ViewCapture.h"

#include <gtest/gtest.h>

#include <array>

using namespace exporter;

namespace {

// A depth buffer cleared to `blank` with rectangles painted in at depth 15800.
struct DepthBuffer {
    Image16 image;
    DepthBuffer(int width, int height, uint16_t blank = kBlankDepth)
        : image(width, height, blank)
    {
    }
    DepthBuffer& Paint(int left, int top, int width, int height, uint16_t depth = 15800)
    {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                image.Row(y)[x] = depth;
        return *this;
    }
};

}  // namespace

TEST(FindViewBox, EdgesAndLimits)
{
    struct Case {
        const char* name;
        DepthBuffer buffer;
        ViewBox found;
        bool narrowed;
        ViewBox limited;
    } cases[] = {
        // Painted rows 50..70 and columns 300..340: the last row and column lie outside the box.
        {"plain", DepthBuffer(700, 560).Paint(300, 50, 41, 21), {300, 50, 40, 20}, false, {300, 50, 40, 20}},
        {"starts left of the search",
         DepthBuffer(700, 560).Paint(90, 10, 60, 30),
         {100, 10, 49, 29},
         false,
         {284, 10, 49, 29}},
        {"too wide", DepthBuffer(700, 560).Paint(300, 10, 201, 30), {336, 10, 128, 29}, true, {336, 10, 76, 29}},
        {"right of the limit",
         DepthBuffer(700, 560).Paint(400, 10, 31, 30),
         {400, 10, 30, 29},
         false,
         {400, 10, 12, 29}},
        {"one row", DepthBuffer(700, 560).Paint(300, 10, 20, 1), {700, 10, 0, 0}, false, {700, 10, 0, 0}},
        {"blank taken from the corner",
         DepthBuffer(700, 560, 0).Paint(300, 50, 41, 21, 0xFFFF),
         {300, 50, 40, 20},
         false,
         {300, 50, 40, 20}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewBoxSearch search = FindViewBox(c.buffer.image.View());
        EXPECT_EQ(search.box.left, c.found.left);
        EXPECT_EQ(search.box.top, c.found.top);
        EXPECT_EQ(search.box.width, c.found.width);
        EXPECT_EQ(search.box.height, c.found.height);
        EXPECT_EQ(search.narrowed, c.narrowed);
        EXPECT_EQ(search.blank, c.buffer.image.Row(0)[0]);
        LimitViewBox(search.box);
        EXPECT_EQ(search.box.left, c.limited.left);
        EXPECT_EQ(search.box.width, c.limited.width);
    }
}

TEST(FindViewBox, NothingPaintedBeyondColumn99)
{
    for (DepthBuffer buffer : {DepthBuffer(700, 560), DepthBuffer(700, 560).Paint(0, 1, 100, 559, 1)}) {
        ViewBoxSearch search = FindViewBox(buffer.image.View());
        EXPECT_EQ(search.box.top, 560);
        EXPECT_EQ(search.box.left, 700);
        EXPECT_EQ(search.box.width, -1);
        EXPECT_EQ(search.box.height, -1);
    }
}

TEST(ViewSizes, HalfAndQuarterRoundDown)
{
    std::array<ViewBox, kViewCount> boxes{};
    boxes[0] = {300, 10, 65, 101};
    boxes[3] = {300, 10, 1, 3};
    DeriveViewSizes(boxes);
    EXPECT_EQ(boxes[4].width, 32);
    EXPECT_EQ(boxes[4].height, 50);
    EXPECT_EQ(boxes[8].width, 16);
    EXPECT_EQ(boxes[8].height, 25);
    EXPECT_EQ(boxes[7].width, 0);
    EXPECT_EQ(boxes[11].height, 0);
}

TEST(DepthCode, BandAndWrap)
{
    struct Case {
        uint16_t depth;
        int code;
    } cases[] = {{15840, 163}, {15938, 246}, {0xFFFF, 255}, {15777, 110}, {15822, 148},
                 {15839, 163}, {15648, 1},   {15645, 254},  {0xFFFE, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        EXPECT_EQ(DepthCode(c.depth), c.code);
    }
}

TEST(ViewStrip, CopyDeriveAndCodes)
{
    // A 10 × 7 source whose value says where it came from: 100·row + column.
    Image16 source(10, 7, 0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            source.Row(y)[x] = static_cast<uint16_t>(15840 + 10 * y + x);

    std::array<ViewBox, kViewCount> boxes{};
    boxes[0] = {1, 1, 5, 5};  // rows 1-5, columns 1-5
    boxes[1] = {2, 0, 4, 3};
    boxes[2] = {0, 0, 2, 2};
    boxes[3] = {0, 0, 3, 1};
    DeriveViewSizes(boxes);
    StripLayout layout = LayOutStrip(boxes);
    EXPECT_EQ(layout.width, 5 + 4 + 2 + 3 + 2 + 2 + 1 + 1 + 1 + 1);
    EXPECT_EQ(layout.height, 5);
    EXPECT_EQ(layout.column[4], 14);
    EXPECT_EQ(layout.column[11], 22);

    Image16 strip(layout.width, layout.height, kBlankDepth);
    for (int r = 0; r < kRotationCount; ++r)
        ASSERT_TRUE(CopyViewIntoStrip(strip, layout.column[r], source.View(), boxes[r]));
    DeriveSmallerViews(strip, layout, boxes);

    auto at = [&](int view, int rowFromTop, int column) {
        return strip.Row(boxes[view].height - 1 - rowFromTop)[layout.column[view] + column];
    };
    EXPECT_EQ(at(0, 0, 0), 15840 + 11);  // the box's top row lands on strip row height − 1
    EXPECT_EQ(strip.Row(4)[0], 15840 + 11);
    EXPECT_EQ(at(0, 4, 4), 15840 + 55);
    EXPECT_EQ(at(1, 2, 3), 15840 + 25);
    EXPECT_EQ(strip.Row(3)[5], kBlankDepth);  // above the 3-row view 1 the fill stays
    // Half of view 0 (2 × 2) samples its rows 0, 2 and columns 0, 2.
    EXPECT_EQ(at(4, 0, 0), 15840 + 11);
    EXPECT_EQ(at(4, 0, 1), 15840 + 13);
    EXPECT_EQ(at(4, 1, 1), 15840 + 33);
    // Quarter of view 0 (1 × 1) samples the half view's top-left.
    EXPECT_EQ(at(8, 0, 0), 15840 + 11);
    // Half of view 1 (2 × 1) samples its top row.
    EXPECT_EQ(at(5, 0, 1), 15840 + 4);

    Bitmap8 codes = DepthCodeStrip(strip, layout, boxes);
    EXPECT_EQ(codes.Row(4)[0], DepthCode(15840 + 11));
    EXPECT_EQ(codes.Row(3)[5], 255);
    EXPECT_EQ(codes.Row(0)[layout.column[8]], DepthCode(15840 + 11));
    EXPECT_EQ(codes.Row(1)[layout.column[8]], 255);  // above the one-row quarter view

    auto view1 = CutViewFromStrip(codes.View(), layout.column[1], 4, 3);
    ASSERT_TRUE(view1);
    EXPECT_EQ(view1->RowFromTop(2)[3], DepthCode(15840 + 25));
    EXPECT_FALSE(CutViewFromStrip(codes.View(), layout.width - 1, 2, 1));
    EXPECT_FALSE(CopyViewIntoStrip(strip, 0, source.View(), {8, 0, 3, 1}));
}

// The window of depths whose codes fit in 0-254, at both of its edges; a depth outside
// it is found wherever it stands in a view, but not above a shorter view, where the strip
// keeps the blank fill.
TEST(DepthOutsideCodes, FindsADepthWhoseCodeWouldWrap)
{
    std::array<ViewBox, kViewCount> boxes{};
    boxes[0] = {0, 0, 3, 2};
    boxes[1] = {0, 0, 2, 1};
    boxes[2] = boxes[3] = {0, 0, 1, 1};
    DeriveViewSizes(boxes);
    const StripLayout layout = LayOutStrip(boxes);
    const struct {
        uint16_t depth;
        bool fits;
    } cases[] = {{15646, false}, {15647, true}, {15840, true}, {15948, true}, {15949, false}, {0, false},
                 {0xFFFE, false}, {kBlankDepth, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        Image16 strip(layout.width, layout.height, 15840);
        strip.Row(0)[layout.column[1] + 1] = c.depth;  // view 1's bottom row
        const std::optional<uint16_t> found = DepthOutsideCodes(strip, layout, boxes);
        EXPECT_EQ(found.has_value(), !c.fits);
        if (found) {
            EXPECT_EQ(*found, c.depth);
        }
    }
    Image16 strip(layout.width, layout.height, 15840);
    strip.Row(1)[layout.column[1]] = 0;  // above the one-row view 1
    EXPECT_FALSE(DepthOutsideCodes(strip, layout, boxes));
}
