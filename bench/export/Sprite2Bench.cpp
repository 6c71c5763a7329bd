/*
 * Times encoding synthetic colour and depth views into Sprite2 frames, together with the payload
 * that gathers them, and separately times decoding those frames alone. TypicalViews draws the
 * views from a fixed seed, so both benchmarks work on identical pixels. The decode benchmark
 * encodes before its loop, so only DecodeSprite2Frame is timed.
 */
#include "export/core/Sprite2.h"
#include "export/core/ViewCapture.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace exporter;

namespace {

struct SpriteViews {
    Bitmap8 colour;
    Bitmap8 depth;
};

// Twelve views shaped like an export of a framed painting: each full-size view 66 × 104
// holds a slanted parallelogram (the painting seen from a corner), transparent around it;
// the half and quarter views are point samples of it.
std::vector<SpriteViews> TypicalViews()
{
    std::mt19937 random(1);
    std::uniform_int_distribution<int> colour(0, 254), depth(100, 160);
    std::vector<SpriteViews> views;
    for (int zoom = 0; zoom < 3; ++zoom) {
        for (int rotation = 0; rotation < kRotationCount; ++rotation) {
            // Each zoom halves both sides with a shift: 66 × 104, then 33 × 52, then 16 × 26.
            const int width = 66 >> zoom, height = 104 >> zoom;
            SpriteViews view{Bitmap8(width, height, 0), Bitmap8(width, height, kTransparentDepth)};
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // Edges slope one pixel down per two across, mirrored for odd rotations.
                    int across = rotation % 2 ? width - 1 - x : x;
                    // The band between top and bottom is always height - width / 2 rows tall. At
                    // zoom 0, x = 0 gives rows 0 to 70 and x = 65 gives rows 32 to 102. Pixels
                    // outside the band keep colour 0 and kTransparentDepth.
                    int top = across / 2, bottom = height - (width / 2) + across / 2;
                    if (y < top || y >= bottom)
                        continue;
                    view.colour.RowFromTop(y)[x] = static_cast<uint8_t>(colour(random));
                    view.depth.RowFromTop(y)[x] = static_cast<uint8_t>(depth(random));
                }
            }
            views.push_back(std::move(view));
        }
    }
    return views;
}

void BM_EncodeTwelveFrames(benchmark::State& state)
{
    const std::vector<SpriteViews> views = TypicalViews();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::vector<uint8_t>> frames;
        frames.reserve(views.size());
        for (const SpriteViews& view : views) {
            // The same rectangle, from the origin to the view's height and width, goes in as both
            // rectangle arguments, so the whole view is encoded.
            Rect16 whole{0, 0, static_cast<int16_t>(view.colour.height), static_cast<int16_t>(view.colour.width)};
            frames.push_back(*EncodeSprite2Frame(view.colour.View(), view.depth.View(), whole, whole));
        }
        std::vector<uint8_t> payload = BuildSprite2Payload(100, frames);
        bytes = payload.size();
        benchmark::DoNotOptimize(payload.data());
    }
    // Only the last iteration's payload size is reported; it is the same every time because the
    // views never change.
    state.counters["payload_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeTwelveFrames)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_DecodeTwelveFrames(benchmark::State& state)
{
    const std::vector<SpriteViews> views = TypicalViews();
    std::vector<std::vector<uint8_t>> frames;
    for (const SpriteViews& view : views) {
        Rect16 whole{0, 0, static_cast<int16_t>(view.colour.height), static_cast<int16_t>(view.colour.width)};
        frames.push_back(*EncodeSprite2Frame(view.colour.View(), view.depth.View(), whole, whole));
    }
    for (auto _ : state)
        for (const auto& frame : frames)
            benchmark::DoNotOptimize(DecodeSprite2Frame(frame));
}
BENCHMARK(BM_DecodeTwelveFrames)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
