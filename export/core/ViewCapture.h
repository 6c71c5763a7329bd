#pragma once

#include "export/core/Images.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The arithmetic of the view capture: finding the painting on the depth buffer, the box
// limits, the half and quarter views, the strip layout and the 8-bit depth codes.
// Coordinates are back-buffer pixels, x to the right, y down from the top-left corner.

namespace exporter {

struct ViewBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

constexpr int kRotationCount = 4;
constexpr int kViewCount = 3 * kRotationCount;  // view 4·zoom + rotation
constexpr int kSearchFirstColumn = 100;         // columns left of it are never examined
constexpr int kMaxViewWidth = 128;
constexpr int kViewLeftLimit = 284;
constexpr int kViewRightLimit = 412;
constexpr uint16_t kBlankDepth = 0xFFFF;

struct ViewBoxSearch {
    ViewBox box;
    uint16_t blank = 0;     // the depth value at (0, 0), taken as "nothing drawn"
    bool narrowed = false;  // the box was 128 or more wide and was cut to 128 about its centre
};

// The bounding box of everything that differs from the blank value, searched in columns 100
// to width − 1. Nothing found: top = height, left = width, width = height = −1.
ViewBoxSearch FindViewBox(const Image16View& depthBuffer);

// The capture's limits: left at least 284, left + width at most 412. A box left of 412
// by nothing keeps width 0 rather than a negative one.
void LimitViewBox(ViewBox& box);

// Views 4 to 11 take half the width and height of the view four places earlier.
void DeriveViewSizes(std::span<ViewBox, kViewCount> boxes);

struct StripLayout {
    int width = 0;                         // sum of the view widths
    int height = 0;                        // the largest view height
    std::array<int, kViewCount> column{};  // first column of each view
};

StripLayout LayOutStrip(std::span<const ViewBox, kViewCount> boxes);

// Copies box `box` of a top-first source (the back or depth buffer) into a bottom-up strip at
// `column`: the box's top row lands on strip row height − 1. False when the box leaves the
// source or the strip.
bool CopyViewIntoStrip(Image16& strip, int column, const Image16View& source, const ViewBox& box);

// Point-samples views 4 to 11 from the view four places earlier, already in the strip:
// row i, column j of the smaller view is row 2i, column 2j of the larger, both counted from
// the view's top-left.
void DeriveSmallerViews(Image16& strip, const StripLayout& layout, std::span<const ViewBox, kViewCount> boxes);

// 255 for nothing drawn; otherwise 163 + (d − 15840) × 83 / 98, its low 8 bits.
uint8_t DepthCode(uint16_t depth);

// The codes run from 0 to 254 for depths 15647 to 15948; anything nearer or farther would
// wrap in 8 bits (and 255 would make a painted pixel transparent). The first painted depth
// of the views' areas outside that window, nothing when every one has its code.
std::optional<uint16_t> DepthOutsideCodes(const Image16& depthStrip, const StripLayout& layout,
                                          std::span<const ViewBox, kViewCount> boxes);

// The 8-bit depth strip: 255 everywhere except each view's area, which gets the codes of
// the 16-bit depth strip. Rows keep the strip's bottom-up order.
Bitmap8 DepthCodeStrip(const Image16& depthStrip, const StripLayout& layout,
                       std::span<const ViewBox, kViewCount> boxes);

// View k cut out of an 8-bit strip into a bitmap of its own: its rows are the strip's bottom
// rows from `column` on. Nothing when the view leaves the strip.
std::optional<Bitmap8> CutViewFromStrip(const Bitmap8View& strip, int column, int width, int height);

}  // namespace exporter
