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
#include "render/PictureTexture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const std::string kProgram = PICTORIA_PROGRAM_DIR;
const painting::ViewAngles kView = painting::kDefaultPainting.viewAngles;

class FixedPathHost : public exporter::ExportHost {
public:
    explicit FixedPathHost(std::string path)
        : m_path(std::move(path))
    {
    }
    std::optional<std::string> AskSavePath() override { return m_path; }
    void ShowMessage(const std::string&, const std::string&) override { failed = true; }
    void PresentView() override { }
    bool failed = false;

private:
    std::string m_path;
};

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

fs::path Scratch(const char* name)
{
    fs::path folder = fs::temp_directory_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void LoadSquare(render::Scene& scene)
{
    render::CD3DGraphics& graphics = scene.Graphics();
    render::LoadPaintingModel(graphics, kProgram + "/Square/Picture", kProgram + "/Square/Frame", kView.elevation,
                              kView.azimuth);
    if (auto texture =
            render::PictureTextureFromBitmap(ReadBytes(kProgram + "/Square/Default.bmp"), 128, 86, 128, 128, false))
        render::SetPictureTexture(graphics, *texture);
    render::SetFrameTexture(graphics, kProgram + "/Textures/WoodMd");
    render::SetFrameColour(graphics, 0.75f, 0.65f, 0.0f);
}

long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;
}

long OpenFiles()
{
    long count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

void BM_WholeExport(benchmark::State& state)
{
    const fs::path folder = Scratch("pictoria-save-bench");
    foundation::SetStartFolder(folder.string());
    render::Scene scene(700, 560);
    LoadSquare(scene);
    FixedPathHost host((folder / "painting.iff").string());
    for (auto _ : state) {
        exporter::ExportOutcome outcome = exporter::SavePainting(exporter::TemplatePathIn(kProgram), {}, scene, host);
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
    LoadSquare(scene);
    FixedPathHost host((folder / "painting.iff").string());
    long residentAfterTen = 0, filesAfterTen = 0, residentAfterAll = 0, filesAfterAll = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            exporter::SavePainting(exporter::TemplatePathIn(kProgram), {}, scene, host);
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
BENCHMARK(BM_HundredExports)->Unit(benchmark::kMillisecond)->Iterations(1);

// Twenty pictures through the command line, as whole processes.
void BM_Batch(benchmark::State& state)
{
    const fs::path folder = Scratch("pictoria-batch-bench");
    std::string pictures;
    const char* styles[] = {"Landscape", "Portrait", "Square", "Panorama"};
    for (int i = 0; i < 20; ++i) {
        const fs::path picture = folder / ("picture" + std::to_string(i) + ".bmp");
        fs::copy_file(kProgram + "/" + styles[i % 4] + "/Default.bmp", picture);
        pictures += " '" + picture.string() + "'";
    }
    const std::string command = kProgram + "/pictoria-cli export --jobs " + std::to_string(state.range(0)) + " --out '"
        + (folder / "out").string() + "'" + pictures + " 2>/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("the batch failed");
    fs::remove_all(folder);
}
BENCHMARK(BM_Batch)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
