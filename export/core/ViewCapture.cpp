/*
 * Finds the painted area of 16-bit depth buffers and packs the views side by side into one strip
 * stored bottom-up. It derives half-size views from full-size ones and turns depths into 8-bit
 * codes. DeriveSmallerViews reads the larger views out of the strip, so those must be copied in
 * first, and it expects the sizes DeriveViewSizes gives. DepthOutsideCodes reports a depth that
 * would not fit a code before DepthCodeStrip maps the strip. CutViewFromStrip takes one view back
 * out of an 8-bit strip by its column.
 */
#include "export/core/ViewCapture.h"

#include <algorithm>
#include <cstring>

namespace exporter {

ViewBoxSearch FindViewBox(const Image16View& depthBuffer)
{
    ViewBoxSearch search;
    const int width = depthBuffer.width;
    const int height = depthBuffer.height;
    // With nothing painted the box stays at left width, top height and size -1 by -1.
    search.box = {width, height, -1, -1};
    if (!depthBuffer.IsValid() || width == 0 || height == 0)
        return search;
    // The blank depth is whatever the top-left value holds.
    const uint16_t blank = depthBuffer.Row(0)[0];
    search.blank = blank;

    auto rowPainted = [&](int row) {
        const uint16_t* values = depthBuffer.Row(row);
        // Columns before kSearchFirstColumn are never searched, in rows or in columns.
        for (int column = kSearchFirstColumn; column < width; ++column)
            if (values[column] != blank)
                return true;
        return false;
    };

    int top = 0;
    while (top < height && !rowPainted(top))
        ++top;
    if (top == height)
        return search;
    // The bottom and right edges are the last painted row and column, and both lie outside
    // the box: the box is bottom − top high and right − left wide.
    int bottom = height - 1;
    while (bottom > top && !rowPainted(bottom))
        --bottom;

    auto columnPainted = [&](int column) {
        // Only rows top to bottom - 1 are searched, so a single painted row gives top equal to
        // bottom and finds no column.
        for (int row = top; row < bottom; ++row)
            if (depthBuffer.Row(row)[column] != blank)
                return true;
        return false;
    };
    int left = kSearchFirstColumn;
    while (left < width && !columnPainted(left))
        ++left;
    int right = width - 1;
    while (right > left && !columnPainted(right))
        --right;
    // Left has then run to width, and right is set equal so the box is 0 wide. Example: painted
    // rows 10 to 20 and columns 30 to 50 give left 30, top 10, width 20, height 10.
    if (right < left)
        right = left;

    search.box = {left, top, right - left, bottom - top};
    // A box at least kMaxViewWidth wide is cut to that width around its middle: 10 columns too
    // wide moves left by 5.
    if (search.box.width >= kMaxViewWidth) {
        search.box.left += (search.box.width - kMaxViewWidth) / 2;
        search.box.width = kMaxViewWidth;
        search.narrowed = true;
    }
    return search;
}

void LimitViewBox(ViewBox& box)
{
    // Raising left keeps the width, so the right edge moves too; the next test trims the width to
    // end at kViewRightLimit, never below 0.
    if (box.left < kViewLeftLimit)
        box.left = kViewLeftLimit;
    if (box.left + box.width > kViewRightLimit)
        box.width = kViewRightLimit - box.left;
    if (box.width < 0)
        box.width = 0;
}

void DeriveViewSizes(std::span<ViewBox, kViewCount> boxes)
{
    for (int view = kRotationCount; view < kViewCount; ++view) {
        // Each smaller view is half the size of the view kRotationCount before it, rounded down:
        // 81 by 40 gives 40 by 20.
        boxes[view].width = boxes[view - kRotationCount].width / 2;
        boxes[view].height = boxes[view - kRotationCount].height / 2;
    }
}

StripLayout LayOutStrip(std::span<const ViewBox, kViewCount> boxes)
{
    StripLayout layout;
    for (int view = 0; view < kViewCount; ++view) {
        // Views sit left to right in view order, each starting where the previous ended; negative
        // widths take no room.
        layout.column[view] = layout.width;
        layout.width += std::max(boxes[view].width, 0);
        layout.height = std::max(layout.height, boxes[view].height);
    }
    return layout;
}

bool CopyViewIntoStrip(Image16& strip, int column, const Image16View& source, const ViewBox& box)
{
    if (!source.IsValid() || box.left < 0 || box.top < 0 || box.width < 0 || box.height < 0)
        return false;
    if (box.left + box.width > source.width || box.top + box.height > source.height)
        return false;
    if (column < 0 || column + box.width > strip.width || box.height > strip.height)
        return false;
    // Rows are copied upside down: the box's top row lands at strip row height - 1 and its bottom
    // row at row 0, so every view starts at row 0.
    for (int i = 0; i < box.height; ++i)
        std::copy_n(source.Row(box.top + i) + box.left, box.width, strip.Row(box.height - 1 - i) + column);
    return true;
}

void DeriveSmallerViews(Image16& strip, const StripLayout& layout, std::span<const ViewBox, kViewCount> boxes)
{
    for (int view = kRotationCount; view < kViewCount; ++view) {
        const ViewBox& small = boxes[view];
        const ViewBox& large = boxes[view - kRotationCount];
        const int to = layout.column[view];
        const int from = layout.column[view - kRotationCount];
        // Views without room in the strip, or whose larger view is not at least twice their size,
        // are left untouched.
        if (small.width <= 0 || small.height <= 0 || 2 * small.width > large.width || 2 * small.height > large.height
            || large.height > strip.height || to + small.width > strip.width || from + large.width > strip.width)
            continue;
        // Keeps every second row and column of the larger view: small row i from the top reads
        // large row 2i from the top, both through the bottom-up storage.
        for (int i = 0; i < small.height; ++i) {
            const uint16_t* source = strip.Row(large.height - 1 - 2 * i) + from;
            uint16_t* target = strip.Row(small.height - 1 - i) + to;
            for (int j = 0; j < small.width; ++j)
                target[j] = source[2 * j];
        }
    }
}

namespace {

// The code before its low 8 bits are kept.
int UnwrappedDepthCode(uint16_t depth) { return 163 + (static_cast<int>(depth) - 15840) * 83 / 98; }

// Calls `visit(row, strip column, depth)` for every value of the views' areas, rows
// bottom-up, until it answers false.
template <class Visit>
void ForEachViewDepth(const Image16& depthStrip, const StripLayout& layout, std::span<const ViewBox, kViewCount> boxes,
                      Visit visit)
{
    for (int view = 0; view < kViewCount; ++view) {
        const ViewBox& box = boxes[view];
        const int column = layout.column[view];
        if (box.width <= 0 || box.height <= 0 || column + box.width > depthStrip.width
            || box.height > depthStrip.height)
            continue;
        // Rows go from strip row 0 up, which holds each view's bottom row.
        for (int row = 0; row < box.height; ++row) {
            const uint16_t* depths = depthStrip.Row(row) + column;
            for (int j = 0; j < box.width; ++j)
                if (!visit(row, column + j, depths[j]))
                    return;
        }
    }
}

}  // namespace

uint8_t DepthCode(uint16_t depth)
{
    // The blank depth gets 255, a code no other depth is allowed to take.
    if (depth == kBlankDepth)
        return 255;
    // Only the low 8 bits of the linear code are kept, so 256 would become 0. Example: 15840 gives
    // 163, 15938 gives 246 and 15742 gives 80, the division truncating toward zero.
    return static_cast<uint8_t>(UnwrappedDepthCode(depth));
}

std::optional<uint16_t> DepthOutsideCodes(const Image16& depthStrip, const StripLayout& layout,
                                          std::span<const ViewBox, kViewCount> boxes)
{
    std::optional<uint16_t> outside;
    ForEachViewDepth(depthStrip, layout, boxes, [&](int, int, uint16_t depth) {
        const int code = UnwrappedDepthCode(depth);
        // Stops at the first non-blank depth whose code falls outside 0 to 254; nullopt means
        // every depth maps without wrapping or meeting the blank's 255.
        if (depth != kBlankDepth && (code < 0 || code > 254))
            outside = depth;
        return !outside;
    });
    return outside;
}

Bitmap8 DepthCodeStrip(const Image16& depthStrip, const StripLayout& layout, std::span<const ViewBox, kViewCount> boxes)
{
    // Strip areas outside the views keep 255, the same code as blank depths.
    Bitmap8 codes(depthStrip.width, depthStrip.height, 255);
    ForEachViewDepth(depthStrip, layout, boxes, [&](int row, int column, uint16_t depth) {
        codes.Row(row)[column] = DepthCode(depth);
        return true;
    });
    return codes;
}

std::optional<Bitmap8> CutViewFromStrip(const Bitmap8View& strip, int column, int width, int height)
{
    // Rows 0 to height - 1 are taken, matching views that begin at row 0 of the strip.
    if (!strip.IsValid() || column < 0 || width < 0 || height < 0 || column + width > strip.width
        || height > strip.height)
        return std::nullopt;
    Bitmap8 view(width, height, 0);
    for (int row = 0; row < height; ++row)
        std::memcpy(view.Row(row), strip.bits.data() + static_cast<size_t>(row) * strip.stride + column, width);
    return view;
}

}  // namespace exporter
