// One frame of step 4: clear the depth buffer and render the framed painting into the
// 700 by 560 back buffer, as DrawScreen does on every tick.
#include "BuildPaths.h"
#include "render/CD3DGraphics.h"
#include "render/DisplayDevice.h"
#include "render/PictureTexture.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void LoadStyle(const std::string& style)
{
    const std::string program = PICTORIA_PROGRAM_DIR;
    render::CreateOffscreenDisplay(700, 560);
    render::LoadPaintingModel(*render::Renderer(), program + "/" + style + "/Picture", program + "/" + style + "/Frame", -0.5235988f,
                              0.7853982f);
    std::ifstream file(program + "/" + style + "/Default.bmp", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    if (auto texture = render::PictureTextureFromBitmap(bytes, 128, 86, 128, 128, false))
        render::SetPictureTexture(*render::Renderer(), *texture);
    render::SetFrameTexture(*render::Renderer(), program + "/Textures/WoodMd");
    render::SetFrameColour(*render::Renderer(), 0.95f, 0.95f, 0.95f);
}

void BM_Step4Frame(benchmark::State& state, const char* style)
{
    LoadStyle(style);
    for (auto _ : state) {
        render::DrawRendererView();
        benchmark::DoNotOptimize(render::Display().backBuffer->Pixels());
    }
    render::ReleaseDisplayDevice();
}

BENCHMARK_CAPTURE(BM_Step4Frame, Landscape, "Landscape")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Step4Frame, Portrait, "Portrait")->Unit(benchmark::kMicrosecond);

}  // namespace
