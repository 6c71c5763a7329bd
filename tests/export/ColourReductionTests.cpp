/*
 * Tests turning 16-bit pixels into an 8-bit palette. The steps covered are the channel shift and
 * loss derived from a mask, the expansion of a channel to 8 bits, the listing of distinct colours
 * with counts, and the palette size. They also cover ReduceColours, which cuts the colour set
 * along its widest channel, averages each leaf and reports a reserved entry. Fast and Slow run the
 * same steps through the tested code and through the reference version, and ExpectSame demands
 * equal colours, palette, indices and reserved index. Strip rows are padded, so reading or writing
 * padding shows as a wrong count or a changed index.
 */
#include "ReferenceReduction.h"

#include "export/core/ColourReduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace exporter;

namespace {

// A strip of `width` × `height` values, rows `stride` apart; the padding holds a value that
// appears nowhere in the picture, so counting it would show.
struct Strip {
    int width, height;
    size_t stride;
    std::vector<uint16_t> values;
    Image16View View() const { return {values, width, height, stride}; }
};

// Exactly `distinct` different values (from `pool` when given), each at least once, in a
// random arrangement.
Strip RandomStrip(std::mt19937& random, int width, int height, int distinct, std::vector<uint16_t> pool = {})
{
    // The default pool holds 0 to 65534, so the 0xFFFF used as padding never appears among the
    // pixels.
    if (pool.empty()) {
        pool.resize(65535);
        std::iota(pool.begin(), pool.end(), uint16_t(0));
    }
    std::shuffle(pool.begin(), pool.end(), random);
    pool.resize(distinct);
    // Each row gets three padding values, so a 32-wide strip has stride 35.
    Strip strip{width, height, size_t(width) + 3, {}};
    strip.values.assign(strip.stride * height, 0xFFFF);
    std::vector<uint16_t> pixels(size_t(width) * height);
    std::uniform_int_distribution<int> pick(0, distinct - 1);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i < pool.size() ? pool[i] : pool[pick(random)];
    std::shuffle(pixels.begin(), pixels.end(), random);
    for (int row = 0; row < height; ++row)
        std::copy_n(pixels.begin() + size_t(row) * width, width, strip.values.begin() + row * strip.stride);
    return strip;
}

struct Reduced {
    std::vector<ColourEntry> colours;
    std::vector<PaletteEntry> palette;
    std::vector<uint8_t> indices;
    int reserved;
};

Reduced Fast(const Strip& strip, const PixelFormat& format)
{
    Reduced out;
    out.colours = ListColours(strip.View(), format);
    out.palette.resize(PaletteSize(out.colours.size()));
    // The indices are filled with 0xEE everywhere, padding included, so a pixel left unwritten or
    // a write into padding shows when the two runs are compared.
    out.indices.assign(strip.stride * strip.height, 0xEE);
    out.reserved = ReduceColours(out.colours, out.palette, out.indices, strip.stride, strip.View(), format);
    return out;
}

// When ties is given, it collects the reference version's count of ties.
Reduced Slow(const Strip& strip, const PixelFormat& format, long* ties = nullptr)
{
    Reduced out;
    out.colours = reference::ListColours(strip.View(), format);
    out.palette.resize(PaletteSize(out.colours.size()));
    out.indices.assign(strip.stride * strip.height, 0xEE);
    out.reserved =
        reference::ReduceColours(out.colours, out.palette, out.indices, strip.stride, strip.View(), format, ties);
    return out;
}

void ExpectSame(const Reduced& fast, const Reduced& slow)
{
    ASSERT_EQ(fast.colours.size(), slow.colours.size());
    EXPECT_TRUE(std::equal(fast.colours.begin(), fast.colours.end(), slow.colours.begin()));
    ASSERT_EQ(fast.palette.size(), slow.palette.size());
    for (size_t i = 0; i < fast.palette.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fast.palette[i], slow.palette[i]);
    }
    EXPECT_EQ(fast.indices, slow.indices);
    EXPECT_EQ(fast.reserved, slow.reserved);
}

// Stride equals width, so these rows have no padding.
Strip OneRow(std::vector<uint16_t> values)
{
    int width = static_cast<int>(values.size());
    return Strip{width, 1, size_t(width), std::move(values)};
}

}  // namespace

TEST(PixelFormat, ShiftAndLossFromMasks)
{
    struct Case {
        uint32_t mask;
        int shift, loss;
    } cases[] = {{0xF800, 11, 3}, {0x07E0, 5, 2}, {0x001F, 0, 3}, {0x7C00, 10, 3}, {0x03E0, 5, 3}, {0x00FF, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        ChannelFormat channel = ChannelFormatFromMask(c.mask);
        EXPECT_EQ(channel.shift, c.shift);
        EXPECT_EQ(channel.loss, c.loss);
    }
}

TEST(PixelFormat, LowBitsAreZeroNotCopies)
{
    PixelFormat format = Rgb565Format();
    EXPECT_EQ(Component(0xF800, format.red), 248);
    EXPECT_EQ(Component(0x07E0, format.green), 252);
    EXPECT_EQ(Component(0x001F, format.blue), 248);
    // 0x0821 holds 1 in each field: red and blue shift it left by their loss of 3, giving 8, and
    // green shifts it by 2, giving 4.
    EXPECT_EQ(Component(0x0821, format.red), 8);
    EXPECT_EQ(Component(0x0821, format.green), 4);
    EXPECT_EQ(Component(0x0821, format.blue), 8);
}

TEST(ListColours, FirstOccurrenceOrderWithCounts)
{
    // Values 5, 9, 5 / 7, 9, 9 over two rows with a padding value between them.
    Strip strip{3, 2, 4, {5, 9, 5, 1, 7, 9, 9, 1}};
    // The padding value 1 is skipped, since counting it would make a fourth colour. Values below
    // 32 lie in blue alone, hence the shift by 3.
    auto colours = ListColours(strip.View(), Rgb565Format());
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[0].blue, 5 << 3);
    EXPECT_EQ(colours[0].count, 2u);
    EXPECT_EQ(colours[1].blue, 9 << 3);
    EXPECT_EQ(colours[1].count, 3u);
    EXPECT_EQ(colours[2].blue, 7 << 3);
    EXPECT_EQ(colours[2].count, 1u);
}

TEST(PaletteSize, OneMoreThanTheColoursUpToTheFullPalette)
{
    EXPECT_EQ(PaletteSize(1), 2);
    EXPECT_EQ(PaletteSize(254), 255);
    EXPECT_EQ(PaletteSize(255), 256);
    EXPECT_EQ(PaletteSize(5000), 256);
}

TEST(ReduceColours, SingleColourKeepsTheLastEntryFree)
{
    Strip strip{4, 3, 4, std::vector<uint16_t>(12, 0x07E0)};
    Reduced out = Fast(strip, Rgb565Format());
    ASSERT_EQ(out.palette.size(), 2u);
    // reserved is the index of the free last entry, here 1 in a 2-entry palette.
    EXPECT_EQ(out.reserved, 1);
    EXPECT_EQ(out.palette[0].green, 252);
    EXPECT_EQ(out.palette[0].red, 0);
    EXPECT_TRUE(out.palette[1] == PaletteEntry{});
    EXPECT_EQ(out.indices, std::vector<uint8_t>(12, 0));
}

TEST(ReduceColours, SplitsAlongTheWidestChannel)
{
    // Black first, then pure blue: only blue differs, so the cut sorts by blue and the blue
    // colour comes first. Sorting by red would leave black first.
    Reduced blue = Fast(OneRow({0x0000, 0x001F, 0x0000}), Rgb565Format());
    ASSERT_EQ(blue.palette.size(), 3u);
    EXPECT_EQ(blue.palette[0].blue, 248);
    EXPECT_EQ(blue.palette[1].blue, 0);
    // Pixel indices follow the sorted order: the blue pixel is entry 0 and both black pixels are
    // entry 1.
    EXPECT_EQ(blue.indices, (std::vector<uint8_t>{1, 0, 1}));

    // Blue, red, green: all three channels span 248. The first cut goes along red (red to
    // the front), the second along green, the first of the two equal channels left.
    Reduced tie = Fast(OneRow({0x001F, 0xF800, 0x07C0}), Rgb565Format());
    ASSERT_EQ(tie.palette.size(), 4u);
    EXPECT_EQ(tie.palette[0].red, 248);
    EXPECT_EQ(tie.palette[1].green, 248);
    EXPECT_EQ(tie.palette[2].blue, 248);
    EXPECT_EQ(tie.indices, (std::vector<uint8_t>{2, 0, 1}));
}

TEST(ReduceColours, LeafAverageIsWeightedAndTruncated)
{
    // A one-entry palette makes no cut: the root leaf averages every colour. Blue 8 twice
    // and blue 16 once: 32 / 3 = 10.67, stored as 10 (components are 1 and 2 shifted by 3).
    Strip strip = OneRow({1, 2, 1});
    auto colours = ListColours(strip.View(), Rgb565Format());
    std::vector<PaletteEntry> palette(1);
    std::vector<uint8_t> indices(3, 0xEE);
    // With a one-entry palette, the value that Fast stores as reserved is 0.
    EXPECT_EQ(ReduceColours(colours, palette, indices, 3, strip.View(), Rgb565Format()), 0);
    EXPECT_EQ(palette[0].blue, 10);
}

TEST(ReduceColours, FullPaletteFillsTheReservedEntryButNeverUsesIt)
{
    std::mt19937 random(11);
    // 32 × 16 = 512 pixels hold exactly 256 distinct values.
    Strip strip = RandomStrip(random, 32, 16, 256);
    Reduced out = Fast(strip, Rgb565Format());
    ASSERT_EQ(out.palette.size(), 256u);
    EXPECT_EQ(out.reserved, 255);
    // 256 colours, 255 cuts: every leaf is one colour, including the one in entry 255.
    bool listed = std::any_of(out.colours.begin(), out.colours.end(), [&](const ColourEntry& c) {
        return c.red == out.palette[255].red && c.green == out.palette[255].green && c.blue == out.palette[255].blue;
    });
    EXPECT_TRUE(listed);
    // Only pixel positions are checked; the three padding columns of each row are skipped.
    for (int row = 0; row < strip.height; ++row)
        for (int column = 0; column < strip.width; ++column)
            ASSERT_NE(out.indices[row * strip.stride + column], 255);
}

TEST(ReduceColours, BelowTheFullPaletteEveryColourKeepsItsOwnEntry)
{
    std::mt19937 random(3);
    Strip strip = RandomStrip(random, 40, 20, 254);
    Reduced out = Fast(strip, Rgb565Format());
    // 254 colours give 255 entries, and entry 254 is the free one, left zeroed.
    ASSERT_EQ(out.palette.size(), 255u);
    EXPECT_TRUE(out.palette[254] == PaletteEntry{});
    PixelFormat format = Rgb565Format();
    for (int row = 0; row < strip.height; ++row) {
        for (int column = 0; column < strip.width; ++column) {
            uint16_t pixel = strip.values[row * strip.stride + column];
            const PaletteEntry& entry = out.palette[out.indices[row * strip.stride + column]];
            // With a spare entry, each pixel's entry holds exactly its own expanded components.
            ASSERT_EQ(entry.red, Component(pixel, format.red));
            ASSERT_EQ(entry.green, Component(pixel, format.green));
            ASSERT_EQ(entry.blue, Component(pixel, format.blue));
        }
    }
}

TEST(ReduceColours, MatchesThePlainProcedure)
{
    // Distinct counts of 254, 255 and 256 sit around the point where the palette becomes full, and
    // every pixel different means 64 × 40 = 2560 values.
    struct Case {
        const char* name;
        int width, height, distinct;
        bool fewValues;  // channel values from a small set: many equal keys in every sort
    } cases[] = {
        {"few", 17, 9, 5, false},
        {"254", 50, 20, 254, false},
        {"255", 50, 20, 255, false},
        {"256", 50, 20, 256, false},
        {"thousands", 200, 100, 3000, false},
        {"thousands of few values", 200, 100, 1500, true},
        {"every pixel different", 64, 40, 2560, false},
    };
    std::mt19937 random(2026);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint16_t> pool;
        // 4 reds × 22 greens × 5 blues give 440 values, so the 1500 asked for becomes 440 at the
        // call below.
        if (c.fewValues)
            for (int r : {0, 9, 10, 31})
                for (int g = 0; g < 64; g += 3)
                    for (int b : {0, 1, 16, 30, 31})
                        pool.push_back(uint16_t(r << 11 | g << 5 | b));
        Strip strip = RandomStrip(random, c.width, c.height,
                                  std::min<int>(c.distinct, pool.empty() ? 65535 : int(pool.size())), pool);
        ExpectSame(Fast(strip, Rgb565Format()), Slow(strip, Rgb565Format()));
    }
}

TEST(ReduceColours, MatchesThePlainProcedureOnRandomStrips)
{
    std::mt19937 random(99);
    // The second format is 5-5-5 with red at bit 10, so its green loses 3 bits where 565 green
    // loses 2.
    PixelFormat formats[] = {Rgb565Format(), PixelFormatFromMasks(0x7C00, 0x03E0, 0x001F)};
    long ties = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        std::uniform_int_distribution<int> side(1, 90);
        int width = side(random), height = side(random);
        // Distinct runs from 1 up to the pixel count, the most that RandomStrip can place.
        std::uniform_int_distribution<int> count(1, width * height);
        Strip strip = RandomStrip(random, width, height, count(random));
        const PixelFormat& format = formats[round % 2];
        ExpectSame(Fast(strip, format), Slow(strip, format, &ties));
    }
    // The lower index must have decided some ties for the comparison to have covered them.
    EXPECT_GT(ties, 0);
}

TEST(ReduceColours, RejectsBuffersThatDoNotFitTheStrip)
{
    Strip strip = OneRow({1, 2, 3, 4});
    auto colours = ListColours(strip.View(), Rgb565Format());
    std::vector<PaletteEntry> palette(5);
    std::vector<uint8_t> small(3);
    // Three indices for four pixels are refused with -1.
    EXPECT_EQ(ReduceColours(colours, palette, small, 4, strip.View(), Rgb565Format()), -1);
    std::vector<PaletteEntry> tooMany(257);
    std::vector<uint8_t> indices(4);
    // More than 256 palette entries are refused as well.
    EXPECT_EQ(ReduceColours(colours, tooMany, indices, 4, strip.View(), Rgb565Format()), -1);
    // A view claiming five pixels over four values gives no colours at all.
    Image16View lying{strip.values, 5, 1, 5};
    EXPECT_TRUE(ListColours(lying, Rgb565Format()).empty());
}
