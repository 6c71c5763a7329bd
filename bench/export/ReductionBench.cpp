/*
 * Times colour reduction of a fixed 5,000-colour RGB565 strip in three ways: the fast ListColours
 * and ReduceColours pair, the reference:: versions of the same pair, and ListColours alone. Strip
 * builds the pixels once, on first use. Every benchmark then reads that same static vector through
 * View.
 */
#include "ReferenceReduction.h"

#include "export/core/ColourReduction.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace exporter;

namespace {

// A 900 × 200 strip holding 5,000 distinct colours in a random arrangement.
const std::vector<uint16_t>& Strip()
{
    // Keeping the first 5000 of a shuffled list of all 65,536 values gives distinct colours.
    // Pixels 0 to 4999 each take one of them, so every colour occurs at least once, and the other
    // 175,000 pixels draw from them at random. The final shuffle scatters the guaranteed ones, and
    // the fixed seed gives every run the same strip.
    static const std::vector<uint16_t> strip = [] {
        std::mt19937 random(42);
        std::vector<uint16_t> pool(65536);
        std::iota(pool.begin(), pool.end(), uint16_t(0));
        std::shuffle(pool.begin(), pool.end(), random);
        pool.resize(5000);
        std::vector<uint16_t> pixels(900 * 200);
        std::uniform_int_distribution<int> pick(0, 4999);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = i < pool.size() ? pool[i] : pool[pick(random)];
        std::shuffle(pixels.begin(), pixels.end(), random);
        return pixels;
    }();
    return strip;
}

Image16View View() { return {Strip(), 900, 200, 900}; }

void BM_ReduceStrip(benchmark::State& state)
{
    const PixelFormat format = Rgb565Format();
    // Allocated once, outside the timed loop, and overwritten by each iteration, so only listing,
    // palette sizing and reduction are timed.
    std::vector<uint8_t> indices(900 * 200);
    for (auto _ : state) {
        auto colours = ListColours(View(), format);
        std::vector<PaletteEntry> palette(PaletteSize(colours.size()));
        int reserved = ReduceColours(colours, palette, indices, 900, View(), format);
        benchmark::DoNotOptimize(reserved);
        benchmark::DoNotOptimize(indices.data());
    }
}
BENCHMARK(BM_ReduceStrip)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_ReduceStripReference(benchmark::State& state)
{
    const PixelFormat format = Rgb565Format();
    std::vector<uint8_t> indices(900 * 200);
    for (auto _ : state) {
        auto colours = reference::ListColours(View(), format);
        std::vector<PaletteEntry> palette(PaletteSize(colours.size()));
        int reserved = reference::ReduceColours(colours, palette, indices, 900, View(), format);
        benchmark::DoNotOptimize(reserved);
        benchmark::DoNotOptimize(indices.data());
    }
}
// Iterations(1) runs one pass per repetition instead of letting the library choose a count, giving
// five single-run timings.
BENCHMARK(BM_ReduceStripReference)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The two halves of the fast reduction on their own.
void BM_ListColours(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ListColours(View(), Rgb565Format()));
}
BENCHMARK(BM_ListColours)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
