// The patcher's copy of a 50 MB program against a plain buffered copy of the same file.
// Both write into a folder on the build's disk; the patcher's copy also flushes to disk before
// its rename, so the third case shows the plain copy with that same flush.
#include "BuildPaths.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "PatchView.h"
#include "Patcher.h"

namespace {

// 50,000,000 bytes, so kFileSize / 1000 is 50,000.
constexpr std::size_t kFileSize = 50u * 1000u * 1000u;

struct Files {
    Files()
    {
        // The scratch folder sits beside the program folder, on the build's disk, not in the
        // temporary folder.
        folder = std::filesystem::path(PICTORIA_PROGRAM_DIR).parent_path() / "bench-patcher";
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(folder / "new");
        std::filesystem::create_directories(folder / "installed");
        source = (folder / "new" / "Pictoria").string();
        target = (folder / "installed" / "Pictoria").string();
        settings = (folder / "Pictoria.ini").string();
        // The settings file points PICTORIA_PATH at the installed folder, where target lives.
        std::ofstream(settings) << "[General]\nPICTORIA_PATH=" << (folder / "installed").string() << "\n";
        std::vector<char> bytes(kFileSize);
        unsigned value = 1;
        for (char& byte : bytes) {
            // A fixed pseudo-random sequence fills the source identically every run; each byte is
            // taken from bit 16 upward of the running value.
            value = value * 1103515245u + 12345u;
            byte = static_cast<char>(value >> 16);
        }
        std::ofstream(source, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(target, std::ios::binary) << "old program";
    }
    ~Files() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::string source;
    std::string target;
    std::string settings;
};

// Counts what the dialogs would show.
class CountingView : public PatchView {
public:
    void ShowProgress(const QString&) override { }
    void SetProgressRange(int) override { }
    void StepProgress() override { ++steps; }
    void CloseProgress() override { }
    // Each message overwrites complete, so it tells whether the last message shown was titled
    // Complete.
    void ShowMessage(const QString& title, const QString&) override { complete = title == "Complete"; }

    std::uint64_t steps = 0;
    bool complete = false;
};

Files& TheFiles()
{
    // Built on first use and shared by all three benchmarks; its destructor runs at exit and
    // removes the folder.
    static Files files;
    return files;
}

void BM_PatcherCopy(benchmark::State& state)
{
    const Files& files = TheFiles();
    // The places are the new folder holding source, the settings file, and an empty third value.
    const PatchPlaces places{QString::fromStdString((files.folder / "new").string()),
                             QString::fromStdString(files.settings), QString()};
    for (auto _ : state) {
        // A patched program is up to date, and patching it again does nothing: each round
        // starts from the old program.
        state.PauseTiming();
        std::ofstream(files.target, std::ios::binary | std::ios::trunc) << "old program";
        state.ResumeTiming();
        CountingView view;
        Patcher(view, places).Patch();
        // A finished patch must both report Complete and step the progress kFileSize / 1000 =
        // 50,000 times.
        if (!view.complete || view.steps != kFileSize / 1000)
            state.SkipWithError("patch failed");
    }
    // Bytes per second counts the whole 50 MB file once per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void PlainCopy(const Files& files, bool flush)
{
    std::FILE* in = std::fopen(files.source.c_str(), "rb");
    std::FILE* out = std::fopen(files.target.c_str(), "wb");
    // Copies through a 64 KiB buffer into the same target the patcher writes, so both copies land
    // on the same disk.
    std::vector<char> buffer(64 * 1024);
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        std::fwrite(buffer.data(), 1, got, out);
    if (flush) {
        // fflush first moves stdio's buffered tail into the file, since fsync forces out only what
        // the kernel already holds.
        std::fflush(out);
        ::fsync(::fileno(out));
    }
    std::fclose(out);
    std::fclose(in);
}

void BM_PlainBufferedCopy(benchmark::State& state)
{
    const Files& files = TheFiles();
    for (auto _ : state)
        PlainCopy(files, false);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_PlainBufferedCopyFlushed(benchmark::State& state)
{
    const Files& files = TheFiles();
    for (auto _ : state)
        PlainCopy(files, true);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

}  // namespace

// Real time, since waiting on the disk during the flush does not show up as process CPU time.
BENCHMARK(BM_PatcherCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainBufferedCopy)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainBufferedCopyFlushed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
