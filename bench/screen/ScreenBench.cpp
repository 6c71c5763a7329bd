#include "BuildPaths.h"
#include "painting/PaintingSpec.h"
#include "platform/display/Surface.h"
#include "platform/input/InputState.h"
#include "render/CD3DGraphics.h"
#include "render/Scene.h"
#include "render/window/ViewCache.h"
#include "screen/Screen.h"
#include "screen/ScreenDisplay.h"
#include "screen/ScreenElements.h"
#include "tests/TempPath.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>

namespace {

using enum screen::ElementId;
using screen::ElementId;

constexpr int kWidth = screen::kScreenSize.width;
constexpr int kHeight = screen::kScreenSize.height;

// Presents into a window-sized copy, as the presenter copies the back buffer into the window.
class CopyingDisplay : public screen::Display {
public:
    CopyingDisplay(platform::Surface* back, std::function<void()> draw)
        : m_back(back)
        , m_draw(std::move(draw))
    {
    }
    platform::Surface* BackBuffer() override { return m_back; }
    void DrawRendererView() override { m_draw(); }
    void Present(const platform::Surface& frame) override
    {
        std::memcpy(window.Pixels(), frame.Pixels(), size_t(kWidth) * kHeight * sizeof(uint16_t));
    }
    void TakePictureTexture(const platform::Surface& texture) override
    {
        if (graphics)
            render::SetPictureTexture(*graphics, texture);
    }

    platform::Surface window{kWidth, kHeight};
    render::CD3DGraphics* graphics = nullptr;

private:
    platform::Surface* m_back;
    std::function<void()> m_draw;
};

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

void Give(screen::Screen& screen, const screen::LayoutRow& row)
{
    screen::ScreenElement& e = screen.Element(row.id);
    e.surface = std::make_unique<platform::Surface>(
        Artwork(row.width, row.height, static_cast<uint16_t>(screen::Index(row.id) * 97)));
    e.surface->SetColorKey(0);
    e.width = row.width;
    e.height = row.height;
    e.x = row.x;
    e.y = row.y;
    e.transparent = true;
    e.clip = {0, 0, kWidth, kHeight};
}

void Show(screen::Screen& screen, std::initializer_list<ElementId> ids)
{
    for (ElementId id : ids)
        screen.Show(id);
}

// Step 4 as the user sees it: background, the painting, Next, Back, the well, Color and
// Texture, the easel, the assistant painting, Exit and the status line.
void StepFour(benchmark::State& state)
{
    platform::Surface back(kWidth, kHeight);
    // Stands in for the painting: a 150 by 150 textured block drawn into the back buffer.
    platform::Surface painting = Artwork(150, 150, 0x1234);
    CopyingDisplay display(&back, [&] {
        for (int y = 0; y < 150; ++y)
            std::memcpy(back.Row(200 + y) + 330, painting.Row(y), 150 * sizeof(uint16_t));
    });
    platform::InputState input;
    input.cursorX = 300;
    input.cursorY = 300;
    screen::Screen screen(display, input);
    screen.SetInterfaceFont(screen::CreateInterfaceFont());

    screen::ScreenElement& background = screen.Background();
    background.surface = std::make_unique<platform::Surface>(Artwork(kWidth, kHeight, 0x4208));
    background.width = kWidth;
    background.height = kHeight;
    background.clip = {0, 0, kWidth, kHeight};
    for (const screen::LayoutRow& row : screen::LayoutTable())
        Give(screen, row);
    Show(screen, {Exit, NextUp, BackUp, CentreWell, MiddleWell, ColorUp, TextureUp, EaselResize, GiloPaintReach});
    screen.SetStatusText("Step 4 of 6: Select Frame");

    for (auto _ : state) {
        screen.DrawScreen();
        screen.PresentScreen();
        benchmark::DoNotOptimize(display.window.Pixels());
    }
}
BENCHMARK(StepFour)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Step 4 as the wizard shows it: the Landscape style's framed painting with the picture
// texture made from a crop, its buttons and its status line.
void LayOutStepFour(render::Scene& scene, screen::Screen& screen)
{
    const std::string program = PICTORIA_PROGRAM_DIR;
    const painting::ViewAngles view = painting::kDefaultPainting.viewAngles;
    render::LoadPaintingModel(scene.Graphics(), program + "/Landscape/Picture", program + "/Landscape/Frame",
                              view.elevation, view.azimuth);
    screen.LoadElement(ResizeArtPicture, program + "/Landscape/Default.bmp", screen::kPictureLoadPosition);
    screen.MakePictureTexture(ResizeArtPicture, {10, 10, 10 + 128, 10 + 86}, {128, 128}, false);
    render::SetFrameTexture(scene.Graphics(), program + "/Textures/WoodMd");
    render::SetFrameColour(scene.Graphics(), 0.95f, 0.95f, 0.95f);
    Show(screen, {NextUp, BackUp, CentreWell, MiddleWell, ColorUp, TextureUp, EaselResize, GiloPaintReach});
    screen.SetStatusText("Step 4 of 6: Select Frame");
}

// The whole step-4 tick as the wizard runs it: the laid-out artwork, the Landscape style's
// framed painting rendered with the picture texture made from a crop, the status text.
void StepFourRendered(benchmark::State& state)
{
    render::Scene scene(kWidth, kHeight);
    CopyingDisplay display(&scene.BackBuffer(), [&scene] { scene.DrawView(); });
    display.graphics = &scene.Graphics();
    platform::InputState input;
    screen::Screen screen(display, input);
    screen.SetInterfaceFont(screen::CreateInterfaceFont());
    screen.LayOutScreen();

    LayOutStepFour(scene, screen);

    for (auto _ : state) {
        screen.DrawScreen();
        screen.PresentScreen();
        benchmark::DoNotOptimize(display.window.Pixels());
    }

    screen.ReleaseScreen();
}
BENCHMARK(StepFourRendered)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The step-4 frame as the window composes and presents it when the screen is shown at a
// whole factor: artwork grown, the painting and the texts drawn at that size, and the frame
// turned into the window's 32-bit picture as the presenter does. Args: the factor; 1 when
// every frame turns the preview (rendered anew), 0 when something else changed (the
// preview kept from the frame before).
class LargeDisplay : public screen::Display {
public:
    LargeDisplay(render::Scene& scene, int factor)
        : m_scene(scene)
        , m_factor(factor)
        , m_large(kWidth * factor, kHeight * factor)
    {
    }
    // Each frame moves the camera, so the preview is rendered anew, as after a turn.
    bool turning = false;
    platform::Surface* BackBuffer() override { return &m_scene.BackBuffer(); }
    FrameTarget Frame() override
    {
        return m_factor == 1 ? FrameTarget{BackBuffer(), 1} : FrameTarget{&m_large, m_factor};
    }
    void DrawRendererView() override
    {
        if (turning)
            render::PlaceInteractiveCamera(m_scene.Graphics(), view.elevation, view.azimuth);
        m_view.Draw(m_scene.Graphics(), *Frame().surface);
    }
    void Present(const platform::Surface& frame) override
    {
        window = QImage(reinterpret_cast<const uchar*>(frame.Pixels()), frame.Width(), frame.Height(),
                        frame.Width() * 2, QImage::Format_RGB16)
                     .convertToFormat(QImage::Format_RGB32);
    }
    void TakePictureTexture(const platform::Surface& texture) override
    {
        render::SetPictureTexture(m_scene.Graphics(), texture);
    }

    QImage window;

private:
    painting::ViewAngles view = painting::kDefaultPainting.viewAngles;
    render::Scene& m_scene;
    int m_factor;
    platform::Surface m_large;
    render::ViewCache m_view;
};

void StepFourAtFactor(benchmark::State& state)
{
    render::Scene scene(kWidth, kHeight);
    LargeDisplay display(scene, static_cast<int>(state.range(0)));
    display.turning = state.range(1) != 0;
    platform::InputState input;
    screen::Screen screen(display, input);
    screen.SetInterfaceFont(screen::CreateInterfaceFont());
    screen.LayOutScreen();

    LayOutStepFour(scene, screen);
    screen.SetCaptions({{"White\n3 of 9", {166, 466, 284, 512}}, {"WoodMd\n5 of 5", {476, 466, 600, 512}}});

    for (auto _ : state) {
        screen.DrawScreen();
        screen.PresentScreen();
        benchmark::DoNotOptimize(display.window.constBits());
    }

    screen.ReleaseScreen();
}
BENCHMARK(StepFourAtFactor)->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The style's preview and default picture loaded again from their unchanged files, as
// entering step 1 once more does (its ticks load nothing).
void StepOneReload(benchmark::State& state)
{
    const std::string folder = MakeTempFolder("pictoria-bench");
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::filesystem::create_directory(folder + "/Classic");
    QImage preview(220, 259, QImage::Format_RGB32);
    preview.fill(QColor(120, 90, 60));
    preview.save(QString::fromStdString(folder + "/Classic/Preview.bmp"), "BMP");
    QImage picture(500, 360, QImage::Format_RGB32);
    picture.fill(QColor(60, 90, 120));
    picture.save(QString::fromStdString(folder + "/Classic/Default.bmp"), "BMP");

    platform::Surface back(kWidth, kHeight);
    screen::SurfaceDisplay display(&back);
    platform::InputState input;
    screen::Screen screen(display, input);
    for (auto _ : state) {
        screen.LoadElement(StylePreview, folder + "\\Classic\\Preview.bmp", screen::kStylePreviewPosition);
        screen.LoadElement(SelectArtPicture, folder + "\\Classic\\Default.bmp", screen::kPictureLoadPosition);
        benchmark::DoNotOptimize(screen.Element(SelectArtPicture).surface.get());
    }
    std::filesystem::remove_all(folder);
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
