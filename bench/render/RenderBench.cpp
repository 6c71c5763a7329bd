// One frame of step 4: clear the depth buffer and render the framed painting into the
// 700 by 560 back buffer, as DrawScreen does on every tick.
#include "BuildPaths.h"
#include "render/CD3DGraphics.h"
#include "render/Scene.h"
#include "render/PictureTexture.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void LoadStyle(render::Scene& scene, const std::string& style)
{
    const std::string program = PICTORIA_PROGRAM_DIR;
    render::CD3DGraphics& graphics = scene.Graphics();
    render::LoadPaintingModel(graphics, program + "/" + style + "/Picture", program + "/" + style + "/Frame",
                              -0.5235988f, 0.7853982f);
    std::ifstream file(program + "/" + style + "/Default.bmp", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    if (auto texture = render::PictureTextureFromBitmap(bytes, 128, 86, 128, 128, false))
        render::SetPictureTexture(graphics, *texture);
    render::SetFrameTexture(graphics, program + "/Textures/WoodMd");
    render::SetFrameColour(graphics, 0.95f, 0.95f, 0.95f);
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
