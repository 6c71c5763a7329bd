#include "export/core/ColourReduction.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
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
    std::array<int, 3> spread{};  // largest − smallest per channel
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

// The positions behind the current one, grouped by their key: one bit set per key over all
// positions, and where each key occurs first. Positions are only ever taken away from the
// front of a key's set, so its first position moves forward except when one is added.
class PositionsByKey {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    PositionsByKey(std::span<const CutColour> colours, int channel)
        : m_words((colours.size() + 63) / 64)
    {
        bool present[256] = {};
        for (const CutColour& colour : colours)
            present[colour.value[channel]] = true;
        m_slot.fill(-1);
        for (int key = 255; key >= 0; --key) {
            if (present[key]) {
                m_slot[key] = static_cast<int>(m_keysDescending.size());
                m_keysDescending.push_back(static_cast<uint8_t>(key));
            }
        }
        m_bits.assign(m_keysDescending.size() * m_words, 0);
        m_first.assign(m_keysDescending.size(), kNone);
        for (size_t i = colours.size(); i-- > 0;)
            Add(colours[i].value[channel], static_cast<uint32_t>(i));
    }

    // Keys from the largest down; slot i holds the i-th of them.
    const std::vector<uint8_t>& KeysDescending() const { return m_keysDescending; }
    uint32_t FirstInSlot(size_t slot) const { return m_first[slot]; }

    void PopFirst(uint8_t key)
    {
        const size_t slot = static_cast<size_t>(m_slot[key]);
        const uint32_t first = m_first[slot];
        uint64_t* bits = m_bits.data() + slot * m_words;
        bits[first / 64] &= ~(uint64_t(1) << (first % 64));
        // The next set bit behind the one just cleared.
        size_t word = first / 64;
        uint64_t rest = bits[word] & (~uint64_t(0) << (first % 64));
        while (rest == 0 && ++word < m_words)
            rest = bits[word];
        m_first[slot] = rest == 0 ? kNone : static_cast<uint32_t>(word * 64 + std::countr_zero(rest));
    }

    void Add(uint8_t key, uint32_t position)
    {
        const size_t slot = static_cast<size_t>(m_slot[key]);
        m_bits[slot * m_words + position / 64] |= uint64_t(1) << (position % 64);
        m_first[slot] = std::min(m_first[slot], position);
    }

private:
    size_t m_words;
    std::array<int, 256> m_slot;
    std::vector<uint8_t> m_keysDescending;
    std::vector<uint64_t> m_bits;
    std::vector<uint32_t> m_first;
};

// Brings the `h` largest values of `channel` to the front exactly as the exchange sort does:
// for each p below h, every later entry larger than the one at p is swapped into p.
//
// The entries that swap in pass p are the running maxima behind p. Reading keys from the
// top down, key v takes part when it occurs first before every larger key does, so the
// pass follows from the first position of each key alone. Each such entry then carries the
// previous one's key; the swaps, and so the order of equal keys, are those of the plain sort.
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
    PositionsByKey positions(colours, channel);
    struct Swap {
        uint8_t key;
        uint32_t position;
    };
    std::vector<Swap> chain;
    for (size_t p = 0; p < h; ++p) {
        const uint8_t start = colours[p].value[channel];
        positions.PopFirst(start);  // p itself: every earlier position is gone already

        chain.clear();
        uint32_t earliest = PositionsByKey::kNone;
        const std::vector<uint8_t>& keys = positions.KeysDescending();
        for (size_t slot = 0; slot < keys.size() && keys[slot] > start; ++slot) {
            if (positions.FirstInSlot(slot) < earliest) {
                earliest = positions.FirstInSlot(slot);
                chain.push_back({keys[slot], earliest});
            }
        }
        // The chain holds the largest key first; the sort meets them from the nearest on.
        uint8_t carried = start;
        for (auto swap = chain.rbegin(); swap != chain.rend(); ++swap) {
            positions.PopFirst(swap->key);
            positions.Add(carried, swap->position);
            std::swap(colours[p], colours[swap->position]);
            carried = swap->key;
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

// The palette entries a pixel may map to, ordered by red. A search starts at the pixel's
// red and walks outward both ways; once the red difference alone exceeds the best distance
// found, nothing further along can beat or tie it.
class NearestEntry {
public:
    explicit NearestEntry(std::span<const PaletteEntry> candidates)
    {
        m_entries.reserve(candidates.size());
        for (size_t i = 0; i < candidates.size(); ++i)
            m_entries.push_back({candidates[i].red, candidates[i].green, candidates[i].blue, static_cast<int>(i)});
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const Entry& a, const Entry& b) { return a.red < b.red; });
    }

    // The least squared distance; on equal distances the lower index.
    int Find(int red, int green, int blue) const
    {
        int best = 0;
        int bestDistance = INT_MAX;
        auto consider = [&](const Entry& entry) {
            int dg = entry.green - green, db = entry.blue - blue, dr = entry.red - red;
            int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance || (distance == bestDistance && entry.index < best)) {
                bestDistance = distance;
                best = entry.index;
            }
        };
        const size_t start = static_cast<size_t>(
            std::lower_bound(m_entries.begin(), m_entries.end(), red, [](const Entry& e, int r) { return e.red < r; })
            - m_entries.begin());
        size_t up = start, down = start;
        bool goUp = up<m_entries.size(), goDown = down> 0;
        while (goUp || goDown) {
            if (goUp) {
                int dr = m_entries[up].red - red;
                if (dr * dr > bestDistance) {
                    goUp = false;
                } else {
                    consider(m_entries[up]);
                    goUp = ++up < m_entries.size();
                }
            }
            if (goDown) {
                int dr = m_entries[down - 1].red - red;
                if (dr * dr > bestDistance) {
                    goDown = false;
                } else {
                    consider(m_entries[down - 1]);
                    goDown = --down > 0;
                }
            }
        }
        return best;
    }

private:
    struct Entry {
        int red, green, blue, index;
    };
    std::vector<Entry> m_entries;
};

}  // namespace

int ReduceColours(const std::vector<ColourEntry>& colours, std::span<PaletteEntry> palette, std::span<uint8_t> indices,
                  size_t indexStride, const Image16View& strip, const PixelFormat& format)
{
    const int paletteSize = static_cast<int>(palette.size());
    if (paletteSize < 1 || paletteSize > 256 || !strip.IsValid() || indexStride < static_cast<size_t>(strip.width))
        return -1;
    if (strip.width > 0 && strip.height > 0
        && indices.size() < (static_cast<size_t>(strip.height) - 1) * indexStride + strip.width)
        return -1;

    std::fill(palette.begin(), palette.end(), PaletteEntry{});
    MedianCut cut(colours);
    cut.Run(paletteSize - 1);
    cut.FillPalette(palette);

    // The nearest entry depends only on the pixel's value, so each value is searched once.
    NearestEntry candidates(palette.first(paletteSize - 1));
    std::vector<int16_t> nearest(65536, -1);
    for (int row = 0; row < strip.height; ++row) {
        const uint16_t* pixels = strip.Row(row);
        uint8_t* out = indices.data() + static_cast<size_t>(row) * indexStride;
        for (int column = 0; column < strip.width; ++column) {
            uint16_t value = pixels[column];
            if (nearest[value] < 0)
                nearest[value] = static_cast<int16_t>(candidates.Find(
                    Component(value, format.red), Component(value, format.green), Component(value, format.blue)));
            out[column] = static_cast<uint8_t>(nearest[value]);
        }
    }
    return paletteSize - 1;
}

}  // namespace exporter
