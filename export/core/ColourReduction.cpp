#include "export/core/ColourReduction.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

namespace exporter {

std::vector<ColourEntry> ListColours(const Image16View& strip, const PixelFormat& format)
{
    std::vector<ColourEntry> list;
    if (!strip.IsValid())
        return list;

    // One count per possible 16-bit value; a value joins the list when first seen, which is
    // the order a rescan of the strip per colour would find them in.
    std::vector<uint32_t> counts(65536, 0);
    std::vector<uint16_t> order;
    for (int row = 0; row < strip.height; ++row) {
        const uint16_t* pixels = strip.Row(row);
        for (int column = 0; column < strip.width; ++column) {
            uint16_t value = pixels[column];
            if (counts[value]++ == 0)
                order.push_back(value);
        }
    }

    list.reserve(order.size());
    for (uint16_t value : order) {
        ColourEntry entry;
        entry.blue = Component(value, format.blue);
        entry.green = Component(value, format.green);
        entry.red = Component(value, format.red);
        entry.count = counts[value];
        list.push_back(entry);
    }
    return list;
}

int PaletteSize(size_t distinctCount) { return distinctCount < 255 ? static_cast<int>(distinctCount) + 1 : 256; }

namespace {

enum Channel { Red, Green, Blue };

struct CutColour {
    std::array<uint8_t, 3> value;  // red, green, blue
    uint32_t count;
};

// A node of the cut: a range of the shared colour array. Splitting reorders the range and
// hands its two halves to the children; the parent's own order is never read again.
struct Box {
    uint32_t begin = 0;
    uint32_t end = 0;
    std::array<int, 3> spread {};  // largest − smallest per channel
    int range = 0;
    int first = -1;
    int second = -1;

    bool IsLeaf() const { return first < 0; }
};

void Measure(Box& box, const std::vector<CutColour>& colours)
{
    box.spread = {};
    box.range = 0;
    if (box.begin == box.end)
        return;
    for (int c = 0; c < 3; ++c) {
        uint8_t low = 255, high = 0;
        for (uint32_t i = box.begin; i < box.end; ++i) {
            low = std::min(low, colours[i].value[c]);
            high = std::max(high, colours[i].value[c]);
        }
        box.spread[c] = high - low;
        box.range = std::max(box.range, box.spread[c]);
    }
}

// A max tree over one channel of a box's colours.
class KeyTree {
public:
    KeyTree(std::span<const CutColour> colours, int channel) : m_size(colours.size())
    {
        m_leaves = 1;
        while (m_leaves < m_size)
            m_leaves *= 2;
        m_max.assign(2 * m_leaves, -1);
        for (size_t i = 0; i < m_size; ++i)
            m_max[m_leaves + i] = colours[i].value[channel];
        for (size_t i = m_leaves - 1; i >= 1; --i)
            m_max[i] = std::max(m_max[2 * i], m_max[2 * i + 1]);
    }

    void Set(size_t position, int key)
    {
        size_t i = m_leaves + position;
        m_max[i] = static_cast<int16_t>(key);
        for (i /= 2; i >= 1; i /= 2)
            m_max[i] = std::max(m_max[2 * i], m_max[2 * i + 1]);
    }

    // The first position at or after `from` whose key is greater than `key`, or −1.
    long FirstAbove(size_t from, int key) const
    {
        if (from >= m_size)
            return -1;
        size_t i = m_leaves + from;
        for (;;) {
            if (m_max[i] > key) {
                while (i < m_leaves) {
                    i *= 2;
                    if (m_max[i] <= key)
                        ++i;
                }
                return static_cast<long>(i - m_leaves);
            }
            while (i & 1)  // a right child: the next subtree starts past its parent
                i /= 2;
            if (i == 0)
                return -1;
            ++i;
        }
    }

private:
    size_t m_size;
    size_t m_leaves;
    std::vector<int16_t> m_max;
};

// Brings the `h` largest values of `channel` to the front exactly as the exchange sort does:
// for each p below h, every later entry larger than the one at p is swapped into p. Only
// entries that beat the running maximum swap, so on long ranges a max tree finds them one
// after the other; the swaps and so the order of equal values are the same.
void PartialSortDescending(std::span<CutColour> colours, int channel, size_t h)
{
    const size_t n = colours.size();
    if (n <= 64) {
        for (size_t p = 0; p < h; ++p)
            for (size_t q = p + 1; q < n; ++q)
                if (colours[p].value[channel] < colours[q].value[channel])
                    std::swap(colours[p], colours[q]);
        return;
    }
    KeyTree tree(colours, channel);
    for (size_t p = 0; p < h; ++p) {
        size_t from = p + 1;
        for (;;) {
            long next = tree.FirstAbove(from, colours[p].value[channel]);
            if (next < 0)
                break;
            std::swap(colours[p], colours[next]);
            tree.Set(p, colours[p].value[channel]);
            tree.Set(next, colours[next].value[channel]);
            from = static_cast<size_t>(next) + 1;
        }
    }
}

class MedianCut {
public:
    explicit MedianCut(const std::vector<ColourEntry>& list)
    {
        m_colours.reserve(list.size());
        for (const ColourEntry& entry : list)
            m_colours.push_back({{entry.red, entry.green, entry.blue}, entry.count});
        Box root;
        root.end = static_cast<uint32_t>(m_colours.size());
        Measure(root, m_colours);
        m_boxes.push_back(root);
    }

    void Run(int steps)
    {
        int chosen = 0;
        bool split = false;
        for (int step = 0; step < steps; ++step) {
            int candidate = split ? m_boxes[chosen].first : chosen;
            Visit(0, candidate);
            chosen = candidate;
            split = m_boxes[chosen].end - m_boxes[chosen].begin > 1;
            if (split)
                Split(chosen);
        }
    }

    // Leaf i's count-weighted average goes to entry i.
    void FillPalette(std::span<PaletteEntry> palette) const
    {
        int next = 0;
        FillFrom(0, palette, next);
    }

private:
    // Leaves left to right; a leaf wider than the candidate takes its place. A subtree is
    // never wider than its root, so narrower subtrees are passed over.
    void Visit(int node, int& candidate) const
    {
        const Box& box = m_boxes[node];
        if (box.IsLeaf()) {
            if (box.range > m_boxes[candidate].range)
                candidate = node;
            return;
        }
        for (int child : {box.first, box.second})
            if (m_boxes[child].range > m_boxes[candidate].range)
                Visit(child, candidate);
    }

    void Split(int index)
    {
        Box box = m_boxes[index];
        int channel = box.spread[Red] == box.range ? Red : box.spread[Green] == box.range ? Green : Blue;
        uint32_t n = box.end - box.begin;
        uint32_t h = n / 2;
        PartialSortDescending(std::span(m_colours).subspan(box.begin, n), channel, h);

        Box first, second;
        first.begin = box.begin;
        first.end = box.begin + h;
        second.begin = box.begin + h;
        second.end = box.end;
        Measure(first, m_colours);
        Measure(second, m_colours);
        m_boxes[index].first = static_cast<int>(m_boxes.size());
        m_boxes.push_back(first);
        m_boxes[index].second = static_cast<int>(m_boxes.size());
        m_boxes.push_back(second);
    }

    void FillFrom(int node, std::span<PaletteEntry> palette, int& next) const
    {
        const Box& box = m_boxes[node];
        if (!box.IsLeaf()) {
            FillFrom(box.first, palette, next);
            FillFrom(box.second, palette, next);
            return;
        }
        int index = next++;
        if (index >= static_cast<int>(palette.size()))
            return;
        uint64_t sums[3] = {0, 0, 0};
        uint64_t total = 0;
        for (uint32_t i = box.begin; i < box.end; ++i) {
            for (int c = 0; c < 3; ++c)
                sums[c] += static_cast<uint64_t>(m_colours[i].count) * m_colours[i].value[c];
            total += m_colours[i].count;
        }
        PaletteEntry entry;
        if (total > 0) {
            entry.red = static_cast<uint8_t>(sums[Red] / total);
            entry.green = static_cast<uint8_t>(sums[Green] / total);
            entry.blue = static_cast<uint8_t>(sums[Blue] / total);
        }
        palette[index] = entry;
    }

    std::vector<CutColour> m_colours;
    std::vector<Box> m_boxes;
};

int Nearest(std::span<const PaletteEntry> candidates, uint8_t red, uint8_t green, uint8_t blue)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (size_t i = 0; i < candidates.size(); ++i) {
        int dr = candidates[i].red - red;
        int dg = candidates[i].green - green;
        int db = candidates[i].blue - blue;
        int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {  // strictly: the lower index keeps a tie
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

int ReduceColours(const std::vector<ColourEntry>& colours, std::span<PaletteEntry> palette,
    std::span<uint8_t> indices, size_t indexStride, const Image16View& strip, const PixelFormat& format)
{
    const int paletteSize = static_cast<int>(palette.size());
    if (paletteSize < 1 || paletteSize > 256 || !strip.IsValid() || indexStride < static_cast<size_t>(strip.width))
        return -1;
    if (strip.width > 0 && strip.height > 0
        && indices.size() < (static_cast<size_t>(strip.height) - 1) * indexStride + strip.width)
        return -1;

    std::fill(palette.begin(), palette.end(), PaletteEntry {});
    MedianCut cut(colours);
    cut.Run(paletteSize - 1);
    cut.FillPalette(palette);

    // The nearest entry depends only on the pixel's value, so each value is searched once.
    std::span<const PaletteEntry> candidates = palette.first(paletteSize - 1);
    std::vector<int16_t> nearest(65536, -1);
    for (int row = 0; row < strip.height; ++row) {
        const uint16_t* pixels = strip.Row(row);
        uint8_t* out = indices.data() + static_cast<size_t>(row) * indexStride;
        for (int column = 0; column < strip.width; ++column) {
            uint16_t value = pixels[column];
            if (nearest[value] < 0)
                nearest[value] = static_cast<int16_t>(Nearest(candidates, Component(value, format.red),
                    Component(value, format.green), Component(value, format.blue)));
            out[column] = static_cast<uint8_t>(nearest[value]);
        }
    }
    return paletteSize - 1;
}

}  // namespace exporter
