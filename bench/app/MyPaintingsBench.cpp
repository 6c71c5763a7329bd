// My Paintings over a folder of 200 paintings: the window with its rows, which is what the
// player sees and can use first, and the window with every file read (titles, prices and
// thumbnails), which it does a few files per turn of the event loop after showing.

#include "PaintingFolder.h"
#include "app/MyPaintingsDlg.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace paintingbench;

void WindowRows(benchmark::State& state)
{
    static PaintingFolder folder;
    for (auto _ : state) {
        app::MyPaintingsDlg window(folder.Path(), {});
        benchmark::DoNotOptimize(window.Rows());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(WindowRows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void WindowEveryFileRead(benchmark::State& state)
{
    static PaintingFolder folder;
    for (auto _ : state) {
        app::MyPaintingsDlg window(folder.Path(), {});
        window.FinishReading();
        if (!window.Entry(window.Rows() - 1))
            state.SkipWithError("the files were not read");
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(WindowEveryFileRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
