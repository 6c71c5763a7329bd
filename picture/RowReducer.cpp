/*
 * Chooses a reduction factor, lays transparent pixels over white, and reduces rows to block means.
 * A RowReducer keeps red, green and blue sums per result pixel in m_sums, which Add and
 * AddPlainRows feed. In rows order, Begin flushes the previous block row once a new one starts.
 * Flush turns the sums into rounded means in m_image. Take must follow the last row, because the
 * final block row is written only there. With factor 1, rows go straight into m_image and no sums
 * are kept.
 */
#include "picture/RowReducer.h"

#include <algorithm>

namespace picture {

int ReductionFactor(int64_t width, int64_t height, int64_t pixelsWanted, int64_t largestPixels)
{
    // Result pixels for a factor, each side rounded up. For example, 4000 × 3000 at factor 3 gives
    // 1334 × 1000.
    auto pixels = [&](int64_t factor) { return ((width + factor - 1) / factor) * ((height + factor - 1) / factor); };
    int64_t factor = 1;
    // Grows the factor while the next one still gives at least pixelsWanted pixels. For 4000 ×
    // 3000 with 3,000,000 wanted: factor 2 gives exactly 3,000,000, so it is taken. Factor 3 gives
    // 1,334,000, so the loop stops at 2.
    if (pixelsWanted > 0)
        while (factor < std::max(width, height) && pixels(factor + 1) >= pixelsWanted)
            ++factor;
    while (pixels(factor) > largestPixels)
        ++factor;
    return int(factor);
}

void OverWhite(uint32_t* pixels, int count)
{
    for (int i = 0; i < count; ++i) {
        const uint32_t pixel = pixels[i];
        const uint32_t alpha = pixel >> 24;
        if (alpha == 0xFF)
            continue;
        // Blends the channel with white by alpha, rounded. Alpha 0 gives 255. Channel 0 at alpha
        // 128 gives (255 · 127 + 127) / 255 = 127.
        auto over = [alpha](uint32_t channel) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
        pixels[i] = 0xFF000000u | over((pixel >> 16) & 0xFF) << 16 | over((pixel >> 8) & 0xFF) << 8 | over(pixel & 0xFF);
    }
}

RowReducer::RowReducer(int width, int height, int factor, Order order)
    : m_width(width)
    , m_height(height)
    , m_factor(std::max(1, factor))
    , m_order(order)
{
    if (width <= 0 || height <= 0)
        return;
    const int across = (width + m_factor - 1) / m_factor, down = (height + m_factor - 1) / m_factor;
    m_image = QImage(across, down, QImage::Format_RGB32);
    if (m_image.isNull() || m_factor == 1)
        return;
    // In any order, every block row keeps its sums until Take. In rows order only one block row is
    // kept.
    const size_t rows = order == Order::AnyOrder ? size_t(down) : 1;
    m_sums.assign(rows * size_t(across) * 3, 0);
}

void RowReducer::Begin(int blockRow)
{
    // Rows of the same block row keep adding to the same sums.
    if (blockRow == m_blockRow)
        return;
    Flush();
    std::fill(m_sums.begin(), m_sums.end(), 0);
    m_blockRow = blockRow;
}

void RowReducer::Add(int y, int x, int step, const uint32_t* pixels, int count)
{
    if (y < 0 || y >= m_height || m_image.isNull())
        return;
    if (m_factor == 1) {
        auto* line = reinterpret_cast<uint32_t*>(m_image.scanLine(y));
        for (int i = 0; i < count && x < m_width; ++i, x += step)
            line[x] = pixels[i] | 0xFF000000u;
        return;
    }
    const int blockRow = y / m_factor;
    uint32_t* sums = m_sums.data();
    if (m_order == Order::InRows)
        Begin(blockRow);
    else
        sums += size_t(blockRow) * size_t(m_image.width()) * 3;
    // Red and blue are summed side by side in one word while a block's row of pixels
    // cannot carry blue into red: up to 256 pixels of 255.
    if (step == 1 && m_factor <= 256) {
        // A whole row, a block at a time.
        count = std::min(count, m_width - x);
        for (int i = 0; i < count;) {
            uint32_t* sum = sums + size_t((x + i) / m_factor) * 3;
            // The end of the block that holds column x + i. With factor 4 and x 2, the first block
            // takes only 2 pixels: 0 + 4 - 2.
            const int end = std::min(count, i + m_factor - (x + i) % m_factor);
            uint32_t redBlue = 0, green = 0;
            for (; i < end; ++i) {
                redBlue += pixels[i] & 0x00FF00FFu;
                green += pixels[i] & 0x0000FF00u;
            }
            // Red comes from the high half and blue from the low half. Blue reaches at most 256 ·
            // 255 = 65280, so it never spills into red.
            sum[0] += redBlue >> 16, sum[1] += green >> 8, sum[2] += redBlue & 0xFFFF;
        }
        return;
    }
    for (int i = 0; i < count && x < m_width; ++i, x += step) {
        uint32_t* sum = sums + size_t(x / m_factor) * 3;
        const uint32_t pixel = pixels[i];
        sum[0] += (pixel >> 16) & 0xFF;
        sum[1] += (pixel >> 8) & 0xFF;
        sum[2] += pixel & 0xFF;
    }
}

void RowReducer::AddPlainRows(int first, int count, uint32_t colour)
{
    const int end = std::min(m_height, first + count);
    first = std::max(0, first);
    if (m_image.isNull() || first >= end)
        return;
    if (m_factor == 1) {
        for (int y = first; y < end; ++y)
            std::fill_n(reinterpret_cast<uint32_t*>(m_image.scanLine(y)), m_width, colour | 0xFF000000u);
        return;
    }
    // A block row at a time, in the order rows come in: from the top here.
    for (int y = first; y < end;) {
        const int blockRow = y / m_factor;
        // The rows of this block row within the range. With factor 4, y 6 and end 20: block row 1,
        // min(20, 8) - 6 = 2 rows.
        const int rows = std::min(end, (blockRow + 1) * m_factor) - y;
        uint32_t* sums = m_sums.data();
        if (m_order == Order::InRows)
            Begin(blockRow);
        else
            sums += size_t(blockRow) * size_t(m_image.width()) * 3;
        for (int bx = 0; bx < m_image.width(); ++bx) {
            // Block width times rows; the last block column may be narrower.
            const uint32_t columns = uint32_t(std::min(m_factor, m_width - bx * m_factor)) * uint32_t(rows);
            sums[3 * bx] += ((colour >> 16) & 0xFF) * columns;
            sums[3 * bx + 1] += ((colour >> 8) & 0xFF) * columns;
            sums[3 * bx + 2] += (colour & 0xFF) * columns;
        }
        y += rows;
    }
}

namespace {

// Rounded means of sums of `count` samples (each at most 255), by a multiplication where
// that is exact: a division per channel of every pixel cost a tenth of a large decode.
class MeanOf {
public:
    explicit MeanOf(uint32_t count)
        : m_count(count)
        , m_multiplier(count <= kMostExact ? ((uint64_t(1) << kShift) + count - 1) / count : 0)
    {
    }
    uint32_t operator()(uint32_t sum) const
    {
        // Adding half the count rounds to nearest. With count 4 and sum 10, rounded is 12 and 12 /
        // 4 = 3.
        const uint64_t rounded = uint64_t(sum) + m_count / 2;
        return m_multiplier ? uint32_t((rounded * m_multiplier) >> kShift) : uint32_t(rounded / m_count);
    }

private:
    // With a multiplier of ceil(2^40 / count), (x · multiplier) >> 40 is x / count for
    // every x with x · count <= 2^40: here x is below 256 · count, so counts to 2^16.
    static constexpr int kShift = 40;
    static constexpr uint32_t kMostExact = 1u << 16;
    uint32_t m_count;
    uint64_t m_multiplier;
};

}  // namespace

void RowReducer::Flush()
{
    if (m_factor == 1 || m_image.isNull())
        return;
    const int across = m_image.width();
    // Rows order writes only the kept block row. Any order writes every block row, once at the
    // end.
    const int first = m_order == Order::InRows ? m_blockRow : 0;
    const int last = m_order == Order::InRows ? m_blockRow : m_image.height() - 1;
    // A m_blockRow of -1 means no row has come since the last Take, so there is nothing to write.
    if (first < 0)
        return;
    for (int blockRow = first; blockRow <= last; ++blockRow) {
        const uint32_t* sums = m_sums.data() + (m_order == Order::InRows ? 0 : size_t(blockRow) * size_t(across) * 3);
        const uint32_t rows = uint32_t(std::min(m_factor, m_height - blockRow * m_factor));
        auto* line = reinterpret_cast<uint32_t*>(m_image.scanLine(blockRow));
        // Only the last column's blocks may be narrower.
        const MeanOf whole(rows * uint32_t(m_factor));
        // The last column's block width. For width 10 and factor 4 there are 3 block columns, and
        // the last is 10 - 8 = 2 wide.
        const MeanOf last(rows * uint32_t(m_width - (across - 1) * m_factor));
        for (int bx = 0; bx < across; ++bx) {
            const MeanOf& mean = bx + 1 < across ? whole : last;
            const uint32_t* sum = sums + 3 * bx;
            line[bx] = 0xFF000000u | mean(sum[0]) << 16 | mean(sum[1]) << 8 | mean(sum[2]);
        }
    }
}

QImage RowReducer::Take()
{
    Flush();
    m_blockRow = -1;
    return std::move(m_image);
}

}  // namespace picture
