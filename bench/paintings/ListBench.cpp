/*
 * Times listing a folder of paintings in three ways. The first runs ListPaintings with thumbnails
 * in process. The second runs DescribePainting on each of 2000 files, one at a time. The third
 * runs the whole pictoria-cli list command in a child process and reports wall time manually. Each
 * PaintingFolder is a function-local static, made on first run and reused by later repetitions.
 */
#include "PaintingFolder.h"
#include "paintings/PaintingList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace paintingbench;

void BM_ListPaintingsWithThumbnails(benchmark::State& state)
{
    static PaintingFolder folder;
    // Summed over every iteration and checked once after the loop, so a single thumbnail anywhere
    // is enough to pass.
    size_t pixels = 0;
    for (auto _ : state) {
        std::vector<paintings::PaintingEntry> list = paintings::ListPaintings(folder.Path());
        for (const auto& entry : list)
            pixels += entry.thumbnail ? entry.thumbnail->rgb.size() : 0;
        benchmark::DoNotOptimize(list);
    }
    if (pixels == 0)
        state.SkipWithError("no thumbnails were made");
    // Items per second counts kObjects paintings for each listing.
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ListPaintingsWithThumbnails)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What `pictoria-cli list` does: each painting described and let go, a folder of 2000.
void BM_DescribeEachOf2000Paintings(benchmark::State& state)
{
    static PaintingFolder folder(2000);
    for (auto _ : state) {
        size_t pixels = 0;
        for (const std::string& path : paintings::PaintingFiles(folder.Path())) {
            const paintings::PaintingEntry entry = paintings::DescribePainting(path);
            pixels += entry.thumbnail ? entry.thumbnail->rgb.size() : 0;
        }
        if (pixels == 0)
            state.SkipWithError("no thumbnails were made");
        benchmark::DoNotOptimize(pixels);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_DescribeEachOf2000Paintings)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One whole `pictoria-cli list` process, its output dropped: wall seconds, or a negative
// number when it failed.
double TimeList(const std::string& program, const std::string& folder)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    // In the child, output goes to /dev/null and execl replaces the process. _exit(127) runs only
    // if execl fails, and it avoids flushing stdio buffers copied from the parent.
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(program.c_str(), program.c_str(), "list", folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    // Any of these gives -1: a failed fork, a wait that returns the wrong child, a signal, or any
    // nonzero exit, including 127 from a failed exec.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `pictoria-cli list` of a folder of 2000 paintings as the user runs it, the whole process;
// PICTORIA_CLI_BEFORE names another build's program, run in turns with ours (before_ms).
void BM_ListCommandOf2000Paintings(benchmark::State& state)
{
    static PaintingFolder folder(2000);
    const std::string ours = std::string(PICTORIA_PROGRAM_DIR) + "/pictoria-cli";
    const char* before = std::getenv("PICTORIA_CLI_BEFORE");
    std::vector<double> theirs;
    for (auto _ : state) {
        const double seconds = TimeList(ours, folder.Path());
        if (seconds < 0) {
            state.SkipWithError("pictoria-cli list failed");
            return;
        }
        // With UseManualTime the library records this wall time instead of timing the loop, which
        // would also include the other program's run.
        state.SetIterationTime(seconds);
        if (before && *before)
            theirs.push_back(TimeList(before, folder.Path()));
    }
    if (!theirs.empty()) {
        std::sort(theirs.begin(), theirs.end());
        // The element at size / 2 of the sorted times is the median: index 2 of the five
        // iterations.
        state.counters["before_ms"] = theirs[theirs.size() / 2] * 1000.0;
    }
}
BENCHMARK(BM_ListCommandOf2000Paintings)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
