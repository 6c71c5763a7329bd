// The save as the user waits for it: one whole export (capture, reduction, encoding,
// writing) of the Square style; a hundred exports in one process, watching memory and open
// files; and a batch of twenty pictures through `pictoria-cli export` with one and with
// two worker processes (whole-process wall time).

#include "BuildPaths.h"
#include "export/pipeline/ExportHost.h"
#include "export/pipeline/ExportObject.h"
#include "foundation/RunLog.h"
#include "render/CD3DGraphics.h"
#include "render/Scene.h"
#include "painting/PaintingScene.h"
#include "screen/SurfaceLoading.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
// Set at build time to the program folder; the styles, default pictures, template and pictoria-cli
// are all read from there.
const std::string kProgram = PICTORIA_PROGRAM_DIR;

class FixedPathHost : public exporter::ExportHost {
public:
    explicit FixedPathHost(std::string path)
        : m_path(std::move(path))
    {
    }
    // Every save goes to the one fixed path, with no dialog.
    std::optional<std::string> AskSavePath() override { return m_path; }
    // Any message at all counts as a failure; the benchmarks check failed after their exports.
    void ShowMessage(const std::string&, const std::string&) override { failed = true; }
    void PresentView() override { }
    bool failed = false;

private:
    std::string m_path;
};


fs::path Scratch(const char* name)
{
    fs::path folder = fs::temp_directory_path() / name;
    // Cleared and then recreated, so each benchmark starts from an empty folder.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The Square style with its default picture as Autoresize leaves it, in a gold frame.
struct Painting {
    painting::PaintingSpec design = painting::kDefaultPainting;
    platform::Surface picture;
};

Painting Square()
{
    Painting square;
    painting::ApplyStyle(square.design.style, kProgram, "Square");
    square.design.colourIndex = 5;
    if (std::optional<platform::Surface> picture = painting::AutoresizedPicture(
            screen::ReadBitmapFile(kProgram + "/Square/Default.bmp"), square.design))
        square.picture = std::move(*picture);
    // When AutoresizedPicture gives nothing, picture is left default-constructed and returned that
    // way.
    return square;
}

long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    // The second field of statm is the resident size in pages; multiplying by 4 gives kilobytes
    // for 4 KiB pages.
    statm >> size >> resident;
    return resident * 4;
}

long OpenFiles()
{
    long count = 0;
    // The iterator's own descriptor is counted too, but it appears in both counts, so it cancels
    // out of the growth.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

void BM_WholeExport(benchmark::State& state)
{
    const fs::path folder = Scratch("pictoria-save-bench");
    // The run log then lands in the scratch folder, where the loop deletes PICT_Log.txt after each
    // export so the log never grows.
    foundation::SetStartFolder(folder.string());
    // One 700 × 560 scene is made here and reused by every export.
    render::Scene scene(700, 560);
    const Painting square = Square();
    FixedPathHost host((folder / "painting.iff").string());
    for (auto _ : state) {
        exporter::ExportOutcome outcome = exporter::SavePainting(square.design, &square.picture, kProgram,
                                                                 exporter::TemplatePathIn(kProgram), scene, host);
        // Either an unsaved outcome or a message to the host marks the run as failed.
        if (!outcome.saved || host.failed)
            state.SkipWithError("the export failed");
        fs::remove(folder / "PICT_Log.txt");
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_WholeExport)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Memory and open files after the first ten exports against after all hundred.
void BM_HundredExports(benchmark::State& state)
{
    const fs::path folder = Scratch("pictoria-save-bench-100");
    foundation::SetStartFolder(folder.string());
    render::Scene scene(700, 560);
    const Painting square = Square();
    FixedPathHost host((folder / "painting.iff").string());
    // The first ten exports serve as warm-up, so the counters measure only what the last ninety
    // exports add.
    long residentAfterTen = 0, filesAfterTen = 0, residentAfterAll = 0, filesAfterAll = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            exporter::SavePainting(square.design, &square.picture, kProgram, exporter::TemplatePathIn(kProgram), scene,
                                   host);
            fs::remove(folder / "PICT_Log.txt");
            if (i == 9) {
                residentAfterTen = ResidentKilobytes();
                filesAfterTen = OpenFiles();
            }
        }
        residentAfterAll = ResidentKilobytes();
        filesAfterAll = OpenFiles();
    }
    if (host.failed)
        state.SkipWithError("an export failed");
    state.counters["resident_growth_kB"] = static_cast<double>(residentAfterAll - residentAfterTen);
    state.counters["open_file_growth"] = static_cast<double>(filesAfterAll - filesAfterTen);
    fs::remove_all(folder);
}
// A single iteration of one hundred exports, since the counters describe one pass.
BENCHMARK(BM_HundredExports)->Unit(benchmark::kMillisecond)->Iterations(1);

// Twenty pictures through the command line, as whole processes.
void BM_Batch(benchmark::State& state)
{
    const fs::path folder = Scratch("pictoria-batch-bench");
    std::string pictures;
    const char* styles[] = {"Landscape", "Portrait", "Square", "Panorama"};
    for (int i = 0; i < 20; ++i) {
        const fs::path picture = folder / ("picture" + std::to_string(i) + ".bmp");
        // Pictures cycle through the four styles, five copies of each, and each path is
        // single-quoted for the shell.
        fs::copy_file(kProgram + "/" + styles[i % 4] + "/Default.bmp", picture);
        pictures += " '" + picture.string() + "'";
    }
    // range(0) is the worker count, 1 or 2 from the Args below; stderr is discarded.
    const std::string command = kProgram + "/pictoria-cli export --jobs " + std::to_string(state.range(0)) + " --out '"
        + (folder / "out").string() + "'" + pictures + " 2>/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("the batch failed");
    fs::remove_all(folder);
}
// Real time, since the work runs in child processes, not in this one.
BENCHMARK(BM_Batch)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
