// One frame of step 4: clear the depth buffer and render the framed painting into the
// 700 by 560 back buffer, as DrawScreen does on every tick. And the painting's scene built
// from its description, as entering step 4 and every save do.
#include "BuildPaths.h"
#include "render/CD3DGraphics.h"
#include "render/Scene.h"
#include "painting/PaintingScene.h"
#include "screen/SurfaceLoading.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kProgram = PICTORIA_PROGRAM_DIR;

struct Painting {
    painting::PaintingSpec design = painting::kDefaultPainting;
    std::optional<platform::Surface> picture;
};

Painting StylePainting(const std::string& style)
{
    Painting painting;
    painting::ApplyStyle(painting.design.style, kProgram, style);
    painting.design.colourIndex = 2;  // white
    painting.picture = painting::AutoresizedPicture(
        screen::ReadBitmapFile(kProgram + "/" + style + "/Default.bmp"), painting.design);
    return painting;
}

void LoadStyle(render::Scene& scene, const std::string& style)
{
    const Painting painting = StylePainting(style);
    painting::BuildPaintingScene(scene.Graphics(), painting.design, painting.picture ? &*painting.picture : nullptr,
                                 kProgram);
}

void BM_BuildScene(benchmark::State& state)
{
    render::Scene scene(700, 560);
    const Painting painting = StylePainting("Square");
    for (auto _ : state)
        benchmark::DoNotOptimize(painting::BuildPaintingScene(
            scene.Graphics(), painting.design, painting.picture ? &*painting.picture : nullptr, kProgram));
}
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMillisecond);

void BM_Step4Frame(benchmark::State& state, const char* style)
{
    render::Scene scene(700, 560);
    LoadStyle(scene, style);
    for (auto _ : state) {
        scene.DrawView();
        benchmark::DoNotOptimize(scene.BackBuffer().Pixels());
    }
}

BENCHMARK_CAPTURE(BM_Step4Frame, Landscape, "Landscape")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Step4Frame, Portrait, "Portrait")->Unit(benchmark::kMicrosecond);

}  // namespace
