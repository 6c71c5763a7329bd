// One tick of the main window, as the 20 ms timer runs it: crop tracking, the step applied,
// Gilo's frame, the screen drawn and presented. In step 1 (the style's preview beside the
// picture) and in step 4 (the framed painting rendered).

#include "app/CEaselwrightDlg.h"
#include "platform/system/Clock.h"
#include "screen/Screen.h"
#include "tests/WizardInstallation.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using enum screen::ElementId;

void Click(CEaselwrightDlg& dialog, screen::ElementId id)
{
    const screen::ScreenElement& e = dialog.Screen().Element(id);
    const QPointF at(e.x + e.width / 2, e.y + e.height / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &release);
}

// Ticks in the step that Start and then `nexts` clicks on Next lead to; `shown` tells it.
void Ticks(benchmark::State& state, int nexts, screen::ElementId shown)
{
    const fs::path root = fs::temp_directory_path() / ("pictoria-bench-" + std::to_string(::getpid()));
    if (!LayOutWizardInstallation(root)) {
        state.SkipWithError("no installation");
        return;
    }
    {
        CEaselwrightDlg dialog(app::ProgramFolderAt(QDir::currentPath().toStdString()));
        dialog.show();
        dialog.Tick();
        Click(dialog, StartUp);
        for (int next = 0; next < nexts; ++next)
            Click(dialog, NextUp);
        if (!dialog.Screen().IsElementVisible(shown))
            state.SkipWithError("not in the step");
        for (auto _ : state)
            dialog.Tick();
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root);
}

void StepOneTick(benchmark::State& state) { Ticks(state, 0, StylePreview); }
void StepFourTick(benchmark::State& state) { Ticks(state, 3, ColorUp); }
BENCHMARK(StepOneTick)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(StepFourTick)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::SetSleepScale(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
