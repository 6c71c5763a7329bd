#include "BuildPaths.h"
#include "platform/display/Surface.h"
#include "platform/ui/InputState.h"
#include "screen/Screen.h"
#include "screen/ScreenDisplay.h"
#include "screen/ScreenElements.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifdef PICTORIA_BENCH_RENDERER
#include "render/CD3DGraphics.h"
#include "render/DisplayDevice.h"
#endif

namespace {

// A picture with a black border and black corners, like the interface artwork, so the
// colour-keyed path is taken.
platform::Surface Artwork(int w, int h, uint16_t colour)
{
    platform::Surface surface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            surface.Row(y)[x] = (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) ? 0 : static_cast<uint16_t>(colour + x);
    return surface;
}

void Give(int id, int w, int h, int x, int y, bool visible)
{
    screen::ScreenElement& e = screen::Element(id);
    e.surface = std::make_unique<platform::Surface>(Artwork(w, h, static_cast<uint16_t>(id * 97)));
    e.surface->SetColorKey(0);
    e.width = w;
    e.height = h;
    e.x = x;
    e.y = y;
    e.transparent = true;
    e.clip = {0, 0, 700, 560};
    e.visible = visible;
}

// Step 4 as the user sees it: background, the painting, Next, Back, the well, Color and
// Texture, the easel, the assistant painting, Exit and the status line.
void StepFour(benchmark::State& state)
{
    platform::Surface back(700, 560);
    platform::Surface window(700, 560);
    screen::ResetElements();
    screen::SetBackBuffer(&back);
    screen::SetPresenter([&](const platform::Surface& frame) {
        std::memcpy(window.Pixels(), frame.Pixels(), 700 * 560 * sizeof(uint16_t));
    });
    // Stands in for the painting: a 150 by 150 textured block drawn into the back buffer.
    platform::Surface painting = Artwork(150, 150, 0x1234);
    screen::SetRendererDrawStep([&] {
        for (int y = 0; y < 150; ++y)
            std::memcpy(back.Row(200 + y) + 330, painting.Row(y), 150 * sizeof(uint16_t));
    });
    QFont font = screen::CreateInterfaceFont();
    screen::SetInterfaceFont(&font);

    screen::ScreenElement& background = screen::Background();
    background.surface = std::make_unique<platform::Surface>(Artwork(700, 560, 0x4208));
    background.width = 700;
    background.height = 560;
    background.clip = {0, 0, 700, 560};
    for (const screen::LayoutRow& row : screen::LayoutTable())
        Give(row.id, row.width, row.height, row.x, row.y, false);
    for (int id : {0, 6, 8, 10, 20, 34, 36, 48, 58})
        screen::SetElementVisible(id, true);
    screen::SetStatusText("Step 4 of 6: Select Frame");
    platform::Input().cursorX = 300;
    platform::Input().cursorY = 300;

    for (auto _ : state) {
        screen::DrawScreen();
        screen::PresentScreen();
        benchmark::DoNotOptimize(window.Pixels());
    }

    screen::SetPresenter({});
    screen::SetRendererDrawStep({});
    screen::SetInterfaceFont(nullptr);
    screen::SetBackBuffer(nullptr);
    screen::ResetElements();
}
BENCHMARK(StepFour)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

#ifdef PICTORIA_BENCH_RENDERER
// The whole step-4 tick as the wizard runs it: the laid-out artwork, the Landscape style's
// framed painting rendered with the picture texture made from a crop, the status text.
void StepFourRendered(benchmark::State& state)
{
    const std::string program = PICTORIA_PROGRAM_DIR;
    render::CreateOffscreenDisplay(700, 560);
    platform::Surface* back = render::Display().backBuffer.get();
    if (!back) {
        state.SkipWithError("no display");
        return;
    }
    platform::Surface window(700, 560);
    screen::ResetElements();
    screen::SetBackBuffer(back);
    screen::SetRendererDrawStep(&render::DrawRendererView);
    screen::SetPresenter([&](const platform::Surface& frame) {
        std::memcpy(window.Pixels(), frame.Pixels(), 700 * 560 * sizeof(uint16_t));
    });
    screen::SetPictureTextureSink(&render::SetPictureTexture);
    QFont font = screen::CreateInterfaceFont();
    screen::SetInterfaceFont(&font);
    screen::LayOutScreen();

    render::LoadPaintingModel(program + "/Landscape/Picture", program + "/Landscape/Frame", -0.5235988f, 0.7853982f);
    screen::LoadElement(28, program + "/Landscape/Default.bmp", 286, 150);
    screen::MakePictureTexture(28, 10, 10, 128, 86, 128, 128, false);
    render::SetFrameTexture(program + "/Textures/WoodMd");
    render::SetFrameColour(0.95f, 0.95f, 0.95f);
    for (int id : {6, 8, 10, 20, 34, 36, 48, 58})
        screen::SetElementVisible(id, true);
    screen::SetStatusText("Step 4 of 6: Select Frame");

    for (auto _ : state) {
        screen::DrawScreen();
        screen::PresentScreen();
        benchmark::DoNotOptimize(window.Pixels());
    }

    screen::ReleaseScreen();
    screen::SetPresenter({});
    screen::SetRendererDrawStep({});
    screen::SetPictureTextureSink({});
    screen::SetInterfaceFont(nullptr);
    screen::SetBackBuffer(nullptr);
    screen::ResetElements();
    render::ReleaseDisplayDevice();
}
BENCHMARK(StepFourRendered)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
#endif

// What step 1 adds to a tick: the style's preview and default picture loaded again from
// their unchanged files.
void StepOneReload(benchmark::State& state)
{
    char pattern[] = "/tmp/pictoria-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(pattern);
    std::filesystem::create_directory("Classic");
    QImage preview(220, 259, QImage::Format_RGB32);
    preview.fill(QColor(120, 90, 60));
    preview.save("Classic/Preview.bmp", "BMP");
    QImage picture(500, 360, QImage::Format_RGB32);
    picture.fill(QColor(60, 90, 120));
    picture.save("Classic/Default.bmp", "BMP");

    platform::Surface back(700, 560);
    screen::ResetElements();
    screen::SetBackBuffer(&back);
    for (auto _ : state) {
        screen::LoadElement(40, "Classic\\Preview.bmp", 309, 59);
        screen::LoadElement(17, "Classic\\Default.bmp", 286, 150);
        benchmark::DoNotOptimize(screen::Element(17).surface.get());
    }
    screen::SetBackBuffer(nullptr);
    screen::ResetElements();
    QDir::setCurrent(previous);
    std::filesystem::remove_all(pattern);
}
BENCHMARK(StepOneReload)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
