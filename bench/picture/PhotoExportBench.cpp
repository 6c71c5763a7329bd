// Phone and camera photos from file to saved painting: `pictoria-cli export --jobs 1` of a
// 640 x 480 (the save's own yardstick), 1-, 12-, 48- and 200-megapixel JPEG as a whole
// process, each run next to `djpeg -scale 1/8 -bmp` of the same file (the least any decode
// of it can cost), so both see the same machine. The time is the export's wall time; the
// counters carry djpeg's, the ratio of the two, both processors' times (steadier than the
// wall on a busy machine) and both peak memories. PICTORIA_CLI names another build's
// pictoria-cli; PICTORIA_CLI_BEFORE one to run beside ours in the same loop (before_*).

#include "BuildPaths.h"

#include <libheif/heif.h>
#include <turbojpeg.h>

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Below, shared by every whole-process benchmark here.
void Alternate(benchmark::State& state, const std::vector<std::string>& ours,
               const std::vector<std::pair<std::string, std::vector<std::string>>>& others);
std::string OurProgram();
void AddBefore(std::vector<std::pair<std::string, std::vector<std::string>>>& others, std::vector<std::string> command);

void BM_PhotoExport(benchmark::State& state)
{
    const fs::path photo = Photo(state.range(0));
    const std::vector<std::string> command = {OurProgram(), "export", "--replace", "--jobs", "1",
                                              "--out", (Folder() / "out").string(), photo.string()};
    std::vector<std::pair<std::string, std::vector<std::string>>> others = {
        {"djpeg8",
         {"/usr/bin/djpeg", "-scale", "1/8", "-bmp", "-outfile", (Folder() / "djpeg.bmp").string(), photo.string()}}};
    AddBefore(others, command);
    Alternate(state, command, others);
    fs::remove(Folder() / "djpeg.bmp");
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
    ->Iterations(5)
    ->Repetitions(1);

// The whole process of one run of `command` and of each of `others` on the same machine, in
// turns; the counters name them. A failure of ours ends the benchmark.
void Alternate(benchmark::State& state, const std::vector<std::string>& ours,
               const std::vector<std::pair<std::string, std::vector<std::string>>>& others)
{
    std::vector<double> ourWall, ourCpu;
    double ourPeak = 0;
    std::map<std::string, std::vector<double>> wall, cpu;
    std::map<std::string, double> peak;
    for (auto _ : state) {
        const Run run = Time(ours);
        if (!run.ok) {
            state.SkipWithError("the export failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        ourWall.push_back(run.seconds), ourCpu.push_back(run.cpuSeconds);
        ourPeak = std::max(ourPeak, run.peakMegabytes);
        for (const auto& [name, command] : others) {
            const Run other = Time(command);
            if (!other.ok)
                continue;
            wall[name].push_back(other.seconds), cpu[name].push_back(other.cpuSeconds);
            peak[name] = std::max(peak[name], other.peakMegabytes);
        }
    }
    // Medians: a busy machine's outliers stay out.
    auto median = [](std::vector<double> values) {
        if (values.empty())
            return 0.0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["cpu_ms"] = median(ourCpu) * 1000.0;
    state.counters["peak_MB"] = ourPeak;
    for (const auto& [name, times] : wall) {
        state.counters[name + "_ms"] = median(times) * 1000.0;
        state.counters[name + "_cpu_ms"] = median(cpu[name]) * 1000.0;
        state.counters[name + "_peak_MB"] = peak[name];
        state.counters["vs_" + name] = median(ourWall) / median(times);
        state.counters["cpu_vs_" + name] = median(ourCpu) / median(cpu[name]);
    }
}

std::string OurProgram()
{
    const char* other = std::getenv("PICTORIA_CLI");
    return other && *other ? other : std::string(PICTORIA_PROGRAM_DIR) + "/pictoria-cli";
}

// `before` beside the others when PICTORIA_CLI_BEFORE names another build's program.
void AddBefore(std::vector<std::pair<std::string, std::vector<std::string>>>& others, std::vector<std::string> command)
{
    const char* before = std::getenv("PICTORIA_CLI_BEFORE");
    if (!before || !*before)
        return;
    command[0] = before;
    others.push_back({"before", std::move(command)});
}

// A small photo's export against a program that only starts Qt Core: what starting costs.
void BM_SmallExportStart(benchmark::State& state)
{
    const fs::path photo = Photo(640);
    const std::vector<std::string> command = {OurProgram(), "export", "--replace", "--jobs", "1",
                                              "--out", (Folder() / "out").string(), photo.string()};
    std::vector<std::pair<std::string, std::vector<std::string>>> others = {
        {"qtcore", {std::string(PICTORIA_BENCH_DIR) + "/qt_core_start"}}};
    AddBefore(others, command);
    Alternate(state, command, others);
}
BENCHMARK(BM_SmallExportStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A phone's 12-megapixel HEIC, encoded once by libheif (a grid of tiles, as phones write it)
// from the same grainy gradient as the photos.
fs::path HeicPhoto()
{
    static fs::path made;
    if (!made.empty())
        return made;
    const Size size = SizeFor(4000);
    heif_image* image = nullptr;
    if (heif_image_create(size.width, size.height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code
        != heif_error_Ok)
        return {};
    heif_image_add_plane(image, heif_channel_interleaved, size.width, size.height, 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    uint32_t grain = 7;
    for (int row = 0; row < size.height; ++row)
        for (int x = 0; x < size.width; ++x) {
            grain = grain * 1664525u + 1013904223u;
            uint8_t* pixel = plane + size_t(row) * size_t(stride) + size_t(x) * 3;
            const int value = 40 + (x + row) * 170 / (size.width + size.height) + int(grain >> 27) - 16;
            pixel[0] = uint8_t(value), pixel[1] = uint8_t(90 + x * 80 / size.width), pixel[2] = uint8_t(170 - row * 80 / size.height);
        }
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    const fs::path path = Folder() / "photo4000.heic";
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok) {
        heif_encoder_set_lossy_quality(encoder, 80);
        heif_encoder_set_parameter(encoder, "preset", "ultrafast");
        if (heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok
            && heif_context_write_to_file(context, path.c_str()).code == heif_error_Ok)
            made = path;
        heif_encoder_release(encoder);
    }
    heif_context_free(context);
    heif_image_release(image);
    return made;
}

// Its export against libheif's bare decode of it.
void BM_HeicExport(benchmark::State& state)
{
    const fs::path photo = HeicPhoto();
    if (photo.empty()) {
        state.SkipWithError("libheif could not encode the picture");
        return;
    }
    const std::vector<std::string> command = {OurProgram(), "export", "--replace", "--jobs", "1",
                                              "--out", (Folder() / "out").string(), photo.string()};
    std::vector<std::pair<std::string, std::vector<std::string>>> others = {
        {"bare", {std::string(PICTORIA_BENCH_DIR) + "/bare_heif_decode", photo.string()}}};
    AddBefore(others, command);
    Alternate(state, command, others);
}
BENCHMARK(BM_HeicExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(1);

}  // namespace
