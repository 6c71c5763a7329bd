#include "PaintingFolder.h"
#include "saved/PaintingList.h"

#include <benchmark/benchmark.h>

namespace {

using namespace paintingbench;

void BM_ListPaintingsWithThumbnails(benchmark::State& state)
{
    static PaintingFolder folder;
    size_t pixels = 0;
    for (auto _ : state) {
        std::vector<saved::PaintingEntry> list = saved::ListPaintings(folder.Path());
        for (const auto& entry : list)
            pixels += entry.thumbnail ? entry.thumbnail->rgb.size() : 0;
        benchmark::DoNotOptimize(list);
    }
    if (pixels == 0)
        state.SkipWithError("no thumbnails were made");
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ListPaintingsWithThumbnails)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What `pictoria-cli list` does: each painting described and let go, a folder of 2000.
void BM_DescribeEachOf2000Paintings(benchmark::State& state)
{
    static PaintingFolder folder(2000);
    for (auto _ : state) {
        size_t pixels = 0;
        for (const std::string& path : saved::PaintingFiles(folder.Path())) {
            const saved::PaintingEntry entry = saved::DescribePainting(path);
            pixels += entry.thumbnail ? entry.thumbnail->rgb.size() : 0;
        }
        if (pixels == 0)
            state.SkipWithError("no thumbnails were made");
        benchmark::DoNotOptimize(pixels);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_DescribeEachOf2000Paintings)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
