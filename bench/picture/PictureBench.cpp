// Loading a 4000 × 3000 camera-sized JPEG: into memory alone (bind, decode), as the
// command line does, and through the wizard's whole JPEG path (the temporary bitmap
// written bottom row first under the progress window), next to libjpeg-turbo's own djpeg
// writing the same picture as a bitmap file; the same photo taken on its side and turned
// upright by its EXIF orientation; and the same picture as a PNG through Qt's reader.

#include "BuildPaths.h"
#include "picture/window/LoadPicture.h"
#include "picture/PictureFormat.h"

#include "TestExif.h"
#include "TestJpeg.h"

#include <QApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString();
    std::string jpeg = folder + "/camera.jpg";
    std::string sideways = folder + "/sideways.jpg";
    std::string png = folder + "/camera.png";

    Fixture()
    {
        std::filesystem::copy_file(std::string(PICTORIA_PROGRAM_DIR) + "/libpixlode.so", folder + "/libpixlode.so");
        // A gradient with grain, so the file has the entropy of a photo (a few megabytes).
        testjpeg::Pixels pixels = testjpeg::Gradient(4000, 3000);
        std::mt19937 random(7);
        for (uint8_t& value : pixels.bgrx)
            value = uint8_t(std::clamp(int(value) + int(random() % 25) - 12, 0, 255));
        const std::vector<uint8_t> bytes = testjpeg::Encode(pixels, 90, TJSAMP_420);
        testjpeg::WriteFile(jpeg, bytes);
        testjpeg::WriteFile(sideways, testexif::WithApp1(bytes, testexif::OrientationBlock(6, true)));
        const QImage image(pixels.bgrx.data(), pixels.width, pixels.height, QImage::Format_RGB32);
        QImageWriter(QString::fromStdString(png), "png").write(image);
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_JpegIntoMemory(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        auto loaded = picture::LoadPictureFile(f.jpeg, f.folder + "/libpixlode.so");
        if (!loaded)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_JpegIntoMemory)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_LoadJpegPicture(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        auto working = picture::LoadWorkingPicture(f.jpeg, f.folder, nullptr);
        if (!working)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadJpegPicture)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_LoadSidewaysJpegPicture(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        auto working = picture::LoadWorkingPicture(f.sideways, f.folder, nullptr);
        if (!working)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadSidewaysJpegPicture)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_ImportPngPicture(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        auto working = picture::LoadWorkingPicture(f.png, f.folder, nullptr);
        if (!working)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportPngPicture)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_Djpeg(benchmark::State& state)
{
    Fixture& f = Shared();
    const std::string command = "djpeg -bmp -outfile '" + f.folder + "/djpeg.bmp' '" + f.jpeg + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("djpeg failed");
    }
}
BENCHMARK(BM_Djpeg)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

// The progress window needs an application object, on main's stack.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
