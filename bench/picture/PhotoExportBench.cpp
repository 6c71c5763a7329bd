// Phone and camera photos from file to saved painting: `pictoria-cli export --jobs 1` of a
// 640 x 480 (the save's own yardstick), 1-, 12-, 48- and 200-megapixel JPEG as a whole
// process, each run next to `djpeg -bmp` of the same file, so both see the same machine.
// The time is the export's wall time; the counters carry djpeg's, the ratio of the two, both
// processors' times (steadier than the wall on a busy machine) and both peak memories.
// PICTORIA_CLI names another build's pictoria-cli.

#include "BuildPaths.h"

#include <turbojpeg.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Size {
    int width;
    int height;
};

// 4:3 as phones take them, by width; the widest as today's largest phone sensors.
Size SizeFor(int64_t width) { return {int(width), int(width * 3 / 4)}; }

// The photos, the paintings and djpeg's bitmap, removed when the run ends.
struct Scratch {
    fs::path path = fs::temp_directory_path() / ("pictoria-photo-bench-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(path / "out"); }
    ~Scratch()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
} scratch;

const fs::path& Folder() { return scratch.path; }

// A grainy gradient, so the file has about a photo's entropy, encoded straight from
// 4:2:0 planes (a third of what RGB pixels would take to hold while it is made).
fs::path Photo(int64_t width)
{
    static std::map<int64_t, fs::path> made;
    if (auto found = made.find(width); found != made.end())
        return found->second;
    const Size size = SizeFor(width);
    const int cw = (size.width + 1) / 2, ch = (size.height + 1) / 2;
    std::vector<unsigned char> y(size_t(size.width) * size.height), cb(size_t(cw) * ch), cr(size_t(cw) * ch);
    uint32_t grain = 7;
    for (int row = 0; row < size.height; ++row)
        for (int x = 0; x < size.width; ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int value = 40 + (x + row) * 170 / (size.width + size.height) + int(grain >> 27) - 16;
            y[size_t(row) * size.width + x] = static_cast<unsigned char>(value);
        }
    for (int row = 0; row < ch; ++row)
        for (int x = 0; x < cw; ++x) {
            cb[size_t(row) * cw + x] = static_cast<unsigned char>(90 + x * 80 / cw);
            cr[size_t(row) * cw + x] = static_cast<unsigned char>(170 - row * 80 / ch);
        }
    const unsigned char* planes[] = {y.data(), cb.data(), cr.data()};
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long length = 0;
    const fs::path path = Folder() / ("photo" + std::to_string(width) + ".jpg");
    if (tjCompressFromYUVPlanes(encoder, planes, size.width, nullptr, size.height, TJSAMP_420, &jpeg, &length, 90, 0)
        == 0) {
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(jpeg, 1, length, file);
            std::fclose(file);
        }
    }
    tjFree(jpeg);
    tjDestroy(encoder);
    return made[width] = path;
}

struct Run {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMegabytes = 0;
};

double Seconds(const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; }

// One whole process: its wall time and its own peak resident memory.
Run Time(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stderr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        return {};
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, wall.count(),
            Seconds(usage.ru_utime) + Seconds(usage.ru_stime), double(usage.ru_maxrss) / 1024.0};
}

void BM_PhotoExport(benchmark::State& state)
{
    const fs::path photo = Photo(state.range(0));
    const std::string out = (Folder() / "out").string();
    // Another build's program for a before and after in one run.
    const char* other = std::getenv("PICTORIA_CLI");
    const std::string program = other && *other ? other : std::string(PICTORIA_PROGRAM_DIR) + "/pictoria-cli";
    const std::vector<std::string> exportCommand = {program, "export",
                                                    "--jobs", "1", "--out", out, photo.string()};
    const std::vector<std::string> djpegCommand = {"/usr/bin/djpeg", "-bmp", "-outfile",
                                                   (Folder() / "djpeg.bmp").string(), photo.string()};
    double exportSeconds = 0, djpegSeconds = 0, exportCpu = 0, djpegCpu = 0, exportPeak = 0, djpegPeak = 0;
    for (auto _ : state) {
        const Run ours = Time(exportCommand);
        const Run theirs = Time(djpegCommand);
        if (!ours.ok || !theirs.ok) {
            state.SkipWithError(ours.ok ? "djpeg failed" : "the export failed");
            break;
        }
        state.SetIterationTime(ours.seconds);
        exportSeconds += ours.seconds, djpegSeconds += theirs.seconds;
        exportCpu += ours.cpuSeconds, djpegCpu += theirs.cpuSeconds;
        exportPeak = std::max(exportPeak, ours.peakMegabytes), djpegPeak = std::max(djpegPeak, theirs.peakMegabytes);
    }
    fs::remove(Folder() / "djpeg.bmp");
    if (djpegSeconds <= 0)
        return;
    state.counters["djpeg_ms"] = djpegSeconds * 1000.0 / double(state.iterations());
    state.counters["vs_djpeg"] = exportSeconds / djpegSeconds;
    state.counters["cpu_ms"] = exportCpu * 1000.0 / double(state.iterations());
    state.counters["djpeg_cpu_ms"] = djpegCpu * 1000.0 / double(state.iterations());
    state.counters["peak_MB"] = exportPeak;
    state.counters["djpeg_peak_MB"] = djpegPeak;
}
BENCHMARK(BM_PhotoExport)
    ->ArgName("width")
    ->Arg(640)
    ->Arg(1152)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16320)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
