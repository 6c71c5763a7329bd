/*
 * Times the listing of saved paintings in three ways: the library's ListPaintings over a
 * 200-painting folder, DescribePainting called on each of 2000 files as the list command does, and
 * whole `pictoria-cli list` processes run with fork and timed with wait4. Each folder is a
 * function-local static, so it is built on first use and removed when the program exits. The
 * process benchmark sets each iteration's time by hand and adds median processor times. With
 * PICTORIA_CLI_BEFORE set, the other build runs right after ours in the same iteration.
 */
#include "PaintingFolder.h"
#include "saved/PaintingList.h"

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
    // Thumbnail bytes are summed over all iterations, so an empty total means no entry in any run
    // had a thumbnail, and the run is marked as failed instead of reported as a fast empty
    // listing.
    size_t pixels = 0;
    for (auto _ : state) {
        std::vector<saved::PaintingEntry> list = saved::ListPaintings(folder.Path());
        for (const auto& entry : list)
            pixels += entry.thumbnail ? entry.thumbnail->rgb.size() : 0;
        benchmark::DoNotOptimize(list);
    }
    if (pixels == 0)
        state.SkipWithError("no thumbnails were made");
    // kObjects is the folder's default count of 200, so the items match the files listed in each
    // iteration.
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ListPaintingsWithThumbnails)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What `pictoria-cli list` does: each painting described and let go, a folder of 2000.
void BM_DescribeEachOf2000Paintings(benchmark::State& state)
{
    static PaintingFolder folder(2000);
    for (auto _ : state) {
        // Reset in each iteration, so the first iteration that makes no thumbnail is flagged at
        // once.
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

struct ListRun {
    // The default-built value returned by TimeList on any failure has this negative time, which is
    // how callers tell failure from a run.
    double seconds = -1;  // negative: it failed
    double cpuSeconds = 0;
};

// One whole `pictoria-cli list` process, its output dropped.
ListRun TimeList(const std::string& program, const std::string& folder)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(program.c_str(), program.c_str(), "list", folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    // A fork failure, a wait on another child, a signal or a nonzero exit all give the negative
    // default; wait4 also fills in the child's user and system time.
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper middle value: {3, 1, 4, 2} sorts to {1, 2, 3, 4}, and
    // index 2 gives 3. The vector is a copy, so the caller's order is kept.
    return values[values.size() / 2];
}

// `pictoria-cli list` of a folder of 2000 paintings as the user runs it, the whole process;
// PICTORIA_CLI_BEFORE names another build's program, run in turns with ours (before_ms).
void BM_ListCommandOf2000Paintings(benchmark::State& state)
{
    static PaintingFolder folder(2000);
    const std::string ours = std::string(PICTORIA_PROGRAM_DIR) + "/pictoria-cli";
    const char* before = std::getenv("PICTORIA_CLI_BEFORE");
    std::vector<double> cpu, theirs, theirCpu;
    for (auto _ : state) {
        const ListRun run = TimeList(ours, folder.Path());
        // Only a failure of our own build ends the benchmark.
        if (run.seconds < 0) {
            state.SkipWithError("pictoria-cli list failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        cpu.push_back(run.cpuSeconds);
        if (before && *before) {
            const ListRun old = TimeList(before, folder.Path());
            theirs.push_back(old.seconds), theirCpu.push_back(old.cpuSeconds);
        }
    }
    // Processor time too: steadier than the wall on a busy machine.
    state.counters["cpu_ms"] = Median(cpu) * 1000.0;
    // Empty unless the other build ran at least once.
    if (!theirs.empty()) {
        state.counters["before_ms"] = Median(theirs) * 1000.0;
        state.counters["before_cpu_ms"] = Median(theirCpu) * 1000.0;
    }
}
BENCHMARK(BM_ListCommandOf2000Paintings)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
