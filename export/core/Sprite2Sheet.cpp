/*
 * Draws a decoded sprite into one 0xffRRGGBB picture, with a pair of cells and a label rectangle
 * above them for each frame number. The left cell shows the colour, drawn through the palette over
 * a wall colour; the right cell shows the depth as grey over black. ComposeSprite2Sheet sizes
 * every cell to the largest distinct frame and refuses before allocating when the sheet would
 * exceed the limit. Canvas then fills rectangles straight into the sheet's pixels.
 */
#include "export/core/Sprite2Sheet.h"

#include <algorithm>

namespace exporter {

namespace {

constexpr int kScale = 2;  // frames are small; every pixel is drawn as 2 by 2
constexpr int kMargin = 12;
constexpr int kLabelHeight = 18;
constexpr int kColumns = 4;
constexpr uint32_t kWall = 0xffc4bcac;
constexpr uint32_t kBackground = 0xff404044;
constexpr uint32_t kBlack = 0xff000000;

struct Canvas {
    Sprite2Sheet& sheet;

    // Fills without clipping; the cell sizing and placement below keep every rectangle inside the
    // sheet.
    void Fill(int x, int y, int width, int height, uint32_t colour)
    {
        for (int row = y; row < y + height; ++row)
            std::fill_n(sheet.pixels.begin() + static_cast<std::ptrdiff_t>(size_t(row) * sheet.width + x), width,
                        colour);
    }
};

std::string Label(const DecodedSprite2& sprite, size_t k)
{
    const DecodedSprite2Frame* frame = sprite.Frame(k);
    // Null frames read malformed and width 0 reads empty, otherwise width by height.
    const std::string size = !frame         ? "malformed"
        : frame->width == 0 ? "empty"
                            : std::to_string(frame->width) + "x" + std::to_string(frame->height);
    const std::string number = "#" + std::to_string(k) + " " + size;
    // With exactly 12 frames the numbers run in rows of four: k 5 reads dir 2 zoom 2, k 11 reads
    // dir 6 zoom 1.
    if (sprite.FrameCount() == 12)
        return "dir " + std::to_string(2 * (k % 4)) + " zoom " + std::to_string(3 - k / 4) + " · " + number;
    return number;
}

}  // namespace

foundation::Refusable<Sprite2Sheet> ComposeSprite2Sheet(const DecodedSprite2& sprite,
                                                        const std::array<uint32_t, 256>& palette, size_t maxPixels)
{
    // Frame sides are 16-bit and the frame count at most 32-bit: the products below fit in
    // 64 bits with room to spare.
    int64_t cellWidth = 64, cellHeight = 32;
    // Cells fit the largest decoded frame at double scale but never shrink below 64 by 32;
    // malformed frames don't count.
    for (const auto& frame : sprite.distinct)
        if (frame) {
            cellWidth = std::max<int64_t>(cellWidth, int64_t(frame->width) * kScale);
            cellHeight = std::max<int64_t>(cellHeight, int64_t(frame->height) * kScale);
        }
    // Example: a largest frame of 40 by 30 gives cells 80 by 60, pairs 166 wide and a sheet width
    // of 724; twelve frames make three rows and a height of 300. The width always holds four
    // columns, even for fewer frames.
    const int64_t pairWidth = 2 * cellWidth + kMargin / 2;
    const int64_t count = static_cast<int64_t>(sprite.FrameCount());
    const int64_t rows = (count + kColumns - 1) / kColumns;
    const int64_t width = kMargin + kColumns * (pairWidth + kMargin);
    const int64_t height = kMargin + kLabelHeight + rows * (kLabelHeight + cellHeight + kMargin);
    // Checked before the pixel vector exists, so a refusal allocates nothing.
    if (uint64_t(width) * uint64_t(height) > maxPixels)
        return foundation::Refusable<Sprite2Sheet>::Refuse(
            "the sheet of " + std::to_string(count) + " frames would be " + std::to_string(width) + " by " +
            std::to_string(height) + " pixels; at most " + std::to_string(maxPixels) + " are drawn");

    Sprite2Sheet sheet;
    sheet.width = static_cast<int>(width);
    sheet.height = static_cast<int>(height);
    sheet.pixels.assign(static_cast<size_t>(width * height), kBackground);
    sheet.title = {kMargin, kMargin, sheet.width - 2 * kMargin, kLabelHeight, {}};
    Canvas canvas{sheet};
    const int cw = static_cast<int>(cellWidth), ch = static_cast<int>(cellHeight);
    // Every frame number gets its cells; numbers sharing a distinct frame draw it again.
    for (int k = 0; k < static_cast<int>(count); ++k) {
        const int x = kMargin + (k % kColumns) * static_cast<int>(pairWidth + kMargin);
        const int y = kMargin + kLabelHeight + (k / kColumns) * (kLabelHeight + ch + kMargin);
        sheet.labels.push_back({x, y, static_cast<int>(pairWidth), kLabelHeight, Label(sprite, size_t(k))});
        const int colourX = x, depthX = x + cw + kMargin / 2, top = y + kLabelHeight;
        canvas.Fill(colourX, top, cw, ch, kWall);
        canvas.Fill(depthX, top, cw, ch, kBlack);
        const DecodedSprite2Frame* frame = sprite.Frame(size_t(k));
        // A malformed frame keeps its bare wall and black cells under its label.
        if (!frame)
            continue;
        for (int py = 0; py < frame->height; ++py)
            for (int px = 0; px < frame->width; ++px) {
                const size_t at = size_t(py) * frame->width + px;
                const uint8_t depth = frame->depth[at];
                // Transparent-depth pixels leave the cell's background showing.
                if (depth == kTransparentDepth)
                    continue;
                canvas.Fill(colourX + px * kScale, top + py * kScale, kScale, kScale, palette[frame->colour[at]]);
                // Depth d becomes grey with d in red, green and blue: depth 128 draws 0xff808080.
                canvas.Fill(depthX + px * kScale, top + py * kScale, kScale, kScale,
                            kBlack | uint32_t(depth) << 16 | uint32_t(depth) << 8 | depth);
            }
    }
    return sheet;
}

}  // namespace exporter
