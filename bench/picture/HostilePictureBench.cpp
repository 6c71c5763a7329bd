// Small files that claim huge pictures, and large legal pictures in formats without a
// scaled decode, through whole `pictoria-cli export` processes: each finishes, saved or
// refused with a reason, and its wall time and peak memory are what a user would see.
// PICTORIA_CLI_BEFORE names another build's pictoria-cli, run next to ours on the same file
// so both see the same machine (counters before_ms, before_peak_MB).

#include "BuildPaths.h"

#include "TestPictures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace testpictures;

struct Scratch {
    fs::path path = fs::temp_directory_path() / ("pictoria-hostile-bench-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(path / "out"); }
    ~Scratch()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
} scratch;

struct Kind {
    const char* name;
    std::function<bool(const std::string& path)> make;
};

auto Gradient16 = [](int y, std::vector<uint8_t>& row) {
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = uint8_t((i % 8 >= 6) ? 0xFF : (i / 8 + size_t(y)) >> (i % 2 ? 0 : 4));
};

// A gradient with a photo's grain, so the file has about a photo's entropy.
auto Grainy = [](int y, std::vector<uint8_t>& row) {
    uint32_t grain = uint32_t(y) * 2654435761u;
    for (size_t i = 0; i < row.size(); ++i) {
        grain = grain * 1664525u + 1013904223u;
        row[i] = uint8_t((i / 3 + size_t(y)) / 28 + (grain >> 28));
    }
};

const Kind kKinds[] = {
    {"progressive-65500.jpg", [](const std::string& p) { return Write(p, JpegClaiming(65500, 65500, TJSAMP_420, TJFLAG_PROGRESSIVE)); }},
    {"progressive-30000.jpg", [](const std::string& p) { return Write(p, JpegClaiming(30000, 30000, TJSAMP_420, TJFLAG_PROGRESSIVE)); }},
    {"progressive-10000.jpg", [](const std::string& p) { return Write(p, JpegClaiming(10000, 10000, TJSAMP_420, TJFLAG_PROGRESSIVE)); }},
    {"baseline-65500.jpg", [](const std::string& p) { return Write(p, JpegClaiming(65500, 65500, TJSAMP_420, 0)); }},
    {"rle8-10000.bmp", [](const std::string& p) { return Write(p, RleBmpEndingAtOnce(10000, 10000)); }},
    {"rgba16-10000.png", [](const std::string& p) {
         return WritePng(p, 10000, 10000, 16, PNG_COLOR_TYPE_RGB_ALPHA, false, Gradient16, 6);
     }},
    {"deflate-10000.tif", [](const std::string& p) { return WriteTiff(p, 10000, 10000, 8); }},
    {"plain-10000.bmp", [](const std::string& p) { return Write(p, PlainBmp(10000, 10000)); }},
    // A camera's 12 megapixels, saved as PNG: what an ordinary large picture costs.
    {"photo-12mp.png", [](const std::string& p) { return WritePng(p, 4000, 3000, 8, PNG_COLOR_TYPE_RGB, false, Grainy, 6); }},
};

fs::path File(size_t kind)
{
    static std::map<size_t, fs::path> made;
    if (auto found = made.find(kind); found != made.end())
        return found->second;
    const fs::path path = scratch.path / kKinds[kind].name;
    kKinds[kind].make(path.string());
    return made[kind] = path;
}

struct Run {
    bool finished = false;
    double seconds = 0;
    double cpuSeconds = 0;  // steadier than the wall on a busy machine
    double peakMegabytes = 0;
};

double Seconds(const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; }

// One whole process: its wall time and peak resident memory, killed after 60 s.
Run Time(const std::string& program, const fs::path& picture)
{
    const std::string out = (scratch.path / "out").string();
    const char* argv[] = {program.c_str(), "export", "--jobs", "1", "--out", out.c_str(), picture.c_str(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        ::alarm(60);
        ::execv(argv[0], const_cast<char**>(argv));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        return {};
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    // Saved (0) or refused with a reason (1); a signal is neither.
    return {WIFEXITED(status) && WEXITSTATUS(status) <= 1, wall.count(),
            Seconds(usage.ru_utime) + Seconds(usage.ru_stime), double(usage.ru_maxrss) / 1024.0};
}

void BM_HostileExport(benchmark::State& state)
{
    const fs::path picture = File(size_t(state.range(0)));
    state.SetLabel(kKinds[state.range(0)].name);
    const std::string ours = std::string(PICTORIA_PROGRAM_DIR) + "/pictoria-cli";
    const char* before = std::getenv("PICTORIA_CLI_BEFORE");
    double peak = 0, cpu = 0, beforeSeconds = 0, beforeCpu = 0, beforePeak = 0;
    for (auto _ : state) {
        const Run run = Time(ours, picture);
        if (!run.finished) {
            state.SkipWithError("killed");
            break;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMegabytes);
        cpu += run.cpuSeconds;
        if (before && *before) {
            const Run old = Time(before, picture);
            beforeSeconds += old.finished ? old.seconds : 60.0;
            beforeCpu += old.cpuSeconds;
            beforePeak = std::max(beforePeak, old.peakMegabytes);
        }
    }
    state.counters["peak_MB"] = peak;
    state.counters["cpu_ms"] = cpu * 1000.0 / double(state.iterations());
    if (before && *before) {
        state.counters["before_ms"] = beforeSeconds * 1000.0 / double(state.iterations());
        state.counters["before_cpu_ms"] = beforeCpu * 1000.0 / double(state.iterations());
        state.counters["before_peak_MB"] = beforePeak;
    }
}
BENCHMARK(BM_HostileExport)
    ->DenseRange(0, int(std::size(kKinds)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
