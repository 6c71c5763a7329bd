// One frame of step 4: clear the depth buffer and render the framed painting into the
// 700 by 560 back buffer, as DrawScreen does on every tick.
#include "BuildPaths.h"
#include "render/CD3DGraphics.h"
#include "render/Scene.h"
#include "painting/PaintingScene.h"
#include "screen/SurfaceLoading.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void LoadStyle(render::Scene& scene, const std::string& style)
{
    const std::string program = PICTORIA_PROGRAM_DIR;
    painting::PaintingSpec design = painting::kDefaultPainting;
    painting::ApplyStyle(design.style, program, style);
    design.colourIndex = 2;  // white
    std::optional<platform::Surface> picture =
        painting::AutoresizedPicture(screen::ReadBitmapFile(program + "/" + style + "/Default.bmp"), design);
    painting::BuildPaintingScene(scene.Graphics(), design, picture ? &*picture : nullptr, program);
}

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
