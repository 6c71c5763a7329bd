#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

// Makes a picture smaller while its rows arrive, so its full size is never held: each pixel
// of the result is the mean of a factor × factor block of the picture's (the blocks of the
// last column and row may be narrower). Rows may come top first or bottom first; only the
// sums of one block row are kept. Pictures whose rows come in passes (interlaced) keep the
// sums of every block row instead.

namespace picture {

// The reduction factor for a width × height picture: the largest whose result still has
// `pixelsWanted` pixels (1 for 0: the full size), larger still where the result would pass
// `largestPixels`.
int ReductionFactor(int64_t width, int64_t height, int64_t pixelsWanted, int64_t largestPixels);

// Transparent parts over a white ground, as the picture would look on paper: `count`
// pixels 0xAARRGGBB, made opaque.
void OverWhite(uint32_t* pixels, int count);

class RowReducer {
public:
    enum class Order { InRows, AnyOrder };

    RowReducer(int width, int height, int factor, Order order = Order::InRows);

    // False when the result could not be allocated.
    bool Valid() const { return !m_image.isNull(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // `count` pixels of row y, 0xAARRGGBB with the alpha ignored, the first at column x and
    // the next `step` columns on. In rows order every row comes once, in order (either way).
    void Add(int y, int x, int step, const uint32_t* pixels, int count);
    void AddRow(int y, const uint32_t* pixels) { Add(y, 0, 1, pixels, m_width); }
    // Rows first to first + count - 1 all of one colour.
    void AddPlainRows(int first, int count, uint32_t colour);

    // The result, once every row has come; Format_RGB32.
    QImage Take();

private:
    void Flush();
    void Begin(int blockRow);

    int m_width, m_height, m_factor;
    Order m_order;
    QImage m_image;
    int m_blockRow = -1;             // the block row whose sums are kept (rows order)
    std::vector<uint32_t> m_sums;    // red, green, blue per result pixel of the kept block rows
};

}  // namespace picture
