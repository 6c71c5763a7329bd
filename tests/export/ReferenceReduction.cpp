/*
 * Slow reference versions of colour listing and median-cut reduction for the tests to compare
 * against. ListColours turns a strip of 16-bit pixels into entries of 8-bit channels with pixel
 * counts. ReduceColours takes that list and builds a tree of Boxes, each split at the median of
 * its widest channel, until the palette size is reached. It then averages each leaf into a palette
 * entry and maps every pixel to its nearest entry. Box trees are owned through unique_ptr
 * children, so the whole tree is freed with the root.
 */
#include "ReferenceReduction.h"

#include <climits>
#include <memory>
#include <utility>

using exporter::ColourEntry;
using exporter::PaletteEntry;

namespace reference {

namespace {

uint8_t Convert(uint16_t pixel, const exporter::ChannelFormat& channel)
{
    // Masks a channel, moves it down to bit 0, then shifts left by the channel's loss to widen it
    // to 8 bits. For example, with mask 0x7C00, shift 10 and loss 3, pixel 0x7FFF gives 31 << 3 =
    // 248.
    return static_cast<uint8_t>(((pixel & channel.mask) >> channel.shift) << channel.loss);
}

}  // namespace

std::vector<ColourEntry> ListColours(const exporter::Image16View& strip, const exporter::PixelFormat& format)
{
    std::vector<ColourEntry> list;
    if (strip.width == 0 || strip.height == 0)
        return list;
    const int width = strip.width;
    const int height = strip.height;
    // Rows are copied into one flat array, so a strip whose rows are spaced apart in memory is
    // read as width × height values.
    std::vector<uint16_t> copy;
    for (int row = 0; row < height; ++row)
        copy.insert(copy.end(), strip.Row(row), strip.Row(row) + width);
    auto entryOf = [&](uint16_t value, uint32_t count) {
        return ColourEntry{Convert(value, format.blue), Convert(value, format.green), Convert(value, format.red),
                           count};
    };

    // The first pixel's colour is counted in a full pass and listed first. Later colours follow in
    // order of first appearance.
    const uint16_t first = copy[0];
    uint32_t firstCount = 0;
    for (uint16_t value : copy)
        firstCount += value == first;
    list.push_back(entryOf(first, firstCount));

    for (size_t at = 0; at < copy.size(); ++at) {
        if (copy[at] == first)
            continue;
        const uint16_t value = copy[at];
        uint32_t count = 0;
        for (size_t rest = at; rest < copy.size(); ++rest) {
            if (copy[rest] == value) {
                ++count;
                // Each counted pixel is overwritten with the first colour, so the outer loop skips
                // it later and no colour is listed twice. For [5,7,5,9,7] this gives (5,2), (7,2),
                // (9,1).
                copy[rest] = first;
            }
        }
        list.push_back(entryOf(value, count));
    }
    return list;
}

namespace {

// A node of the median-cut tree. It is a leaf while first is null, and Split always sets both
// children together.
struct Box {
    std::vector<ColourEntry> colours;
    // Positions in colours of the smallest and largest value per channel. Range is the largest of
    // the three spreads.
    int smallest[3] = {0, 0, 0};  // positions, red, green, blue
    int largest[3] = {0, 0, 0};
    int range = 0;
    std::unique_ptr<Box> first;
    std::unique_ptr<Box> second;
};

int Value(const ColourEntry& entry, int channel)
{
    return channel == 0 ? entry.red : channel == 1 ? entry.green : entry.blue;
}

void Measure(Box& box)
{
    box.range = 0;
    for (int c = 0; c < 3; ++c) {
        box.smallest[c] = box.largest[c] = 0;
        // Strict comparisons keep the earliest position when values tie. An empty box keeps
        // positions 0 and range 0.
        for (int p = 1; p < static_cast<int>(box.colours.size()); ++p) {
            if (Value(box.colours[p], c) < Value(box.colours[box.smallest[c]], c))
                box.smallest[c] = p;
            if (Value(box.colours[p], c) > Value(box.colours[box.largest[c]], c))
                box.largest[c] = p;
        }
        if (!box.colours.empty()) {
            int spread = Value(box.colours[box.largest[c]], c) - Value(box.colours[box.smallest[c]], c);
            if (spread > box.range)
                box.range = spread;
        }
    }
}

// Finds the leaf with the strictly greatest range, searching first children before second ones. On
// equal ranges the candidate passed in, or the earlier leaf, is kept.
void Visit(Box* box, Box*& candidate)
{
    if (!box->first) {
        if (box->range > candidate->range)
            candidate = box;
        return;
    }
    Visit(box->first.get(), candidate);
    Visit(box->second.get(), candidate);
}

void Split(Box& box)
{
    // Picks the first channel, in the order red, green, blue, whose spread equals the range.
    int channel = 2;
    for (int c = 0; c < 3; ++c) {
        if (Value(box.colours[box.largest[c]], c) - Value(box.colours[box.smallest[c]], c) == box.range) {
            channel = c;
            break;
        }
    }
    std::vector<ColourEntry> colours = box.colours;
    const int n = static_cast<int>(colours.size());
    const int h = n / 2;
    // A partial exchange sort: only the first h positions are settled, each taking the largest
    // remaining value, so the first half holds the h largest values in descending order. With n =
    // 5, h = 2, so the first child gets 2 colours and the second gets 3.
    for (int p = 0; p < h; ++p)
        for (int q = p + 1; q < n; ++q)
            if (Value(colours[p], channel) < Value(colours[q], channel))
                std::swap(colours[p], colours[q]);
    box.first = std::make_unique<Box>();
    box.second = std::make_unique<Box>();
    box.first->colours.assign(colours.begin(), colours.begin() + h);
    box.second->colours.assign(colours.begin() + h, colours.end());
    Measure(*box.first);
    Measure(*box.second);
}

void Leaves(Box* box, std::vector<Box*>& leaves)
{
    if (!box->first) {
        leaves.push_back(box);
        return;
    }
    Leaves(box->first.get(), leaves);
    Leaves(box->second.get(), leaves);
}

}  // namespace

int ReduceColours(const std::vector<ColourEntry>& colours, std::vector<PaletteEntry>& palette,
                  std::vector<uint8_t>& indices, size_t indexStride, const exporter::Image16View& strip,
                  const exporter::PixelFormat& format, long* ties)
{
    const int paletteSize = static_cast<int>(palette.size());
    Box root;
    root.colours = colours;
    Measure(root);

    Box* chosen = &root;
    for (int step = 0; step < paletteSize - 1; ++step) {
        // The search starts from the first child of the box just split, or from that box itself if
        // it could not be split. It starts from the root on the first step. This start decides
        // which leaf wins when ranges tie.
        Box* candidate = step == 0 ? &root : chosen->first ? chosen->first.get() : chosen;
        Visit(&root, candidate);
        chosen = candidate;
        // A box of one colour cannot be split, so that step adds no leaf.
        if (chosen->colours.size() > 1)
            Split(*chosen);
    }

    std::vector<Box*> leaves;
    Leaves(&root, leaves);
    for (auto& entry : palette)
        entry = PaletteEntry{};
    // At most paletteSize − 1 splits run, so there are never more leaves than entries. Entries
    // past the last leaf keep the reset value.
    for (int i = 0; i < static_cast<int>(leaves.size()) && i < paletteSize; ++i) {
        uint64_t red = 0, green = 0, blue = 0, total = 0;
        for (const ColourEntry& colour : leaves[i]->colours) {
            red += uint64_t(colour.count) * colour.red;
            green += uint64_t(colour.count) * colour.green;
            blue += uint64_t(colour.count) * colour.blue;
            total += colour.count;
        }
        // Each entry is the count-weighted mean of its leaf, truncated. Sums are 64-bit, so large
        // counts times 255 cannot overflow.
        palette[i].red = static_cast<uint8_t>(red / total);
        palette[i].green = static_cast<uint8_t>(green / total);
        palette[i].blue = static_cast<uint8_t>(blue / total);
    }

    for (int row = 0; row < strip.height; ++row) {
        for (int column = 0; column < strip.width; ++column) {
            uint16_t pixel = strip.Row(row)[column];
            int red = Convert(pixel, format.red), green = Convert(pixel, format.green),
                blue = Convert(pixel, format.blue);
            int best = 0, bestDistance = INT_MAX, tied = 0;
            // Only the first paletteSize − 1 entries are searched, matching the returned count.
            // Distance is squared Euclidean: entry (10,20,30) against pixel (13,16,30) gives 9 +
            // 16 + 0 = 25.
            for (int i = 0; i < paletteSize - 1; ++i) {
                int distance = (palette[i].red - red) * (palette[i].red - red)
                    + (palette[i].green - green) * (palette[i].green - green)
                    + (palette[i].blue - blue) * (palette[i].blue - blue);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = i;
                    // A strictly closer entry clears the tie flag, so a pixel counts as tied only
                    // when its final best distance was matched by a later entry. The lowest index
                    // among tied entries wins.
                    tied = 0;
                } else if (distance == bestDistance) {
                    tied = 1;
                }
            }
            if (ties)
                *ties += tied;
            // Rows of indices are indexStride apart, which may be wider than the strip.
            indices[row * indexStride + column] = static_cast<uint8_t>(best);
        }
    }
    return paletteSize - 1;
}

}  // namespace reference
