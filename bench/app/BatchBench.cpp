// A batch of 20 photos made into paintings: the wizard's batch (its progress window running the
// worker processes, one per core) next to `pictoria-cli export --jobs 2` of the same pictures,
// each as the user waits for it, in the same run. Compare the medians.

#include "BuildPaths.h"
#include "app/PictureBatch.h"
#include "foundation/RunLog.h"
#include "painting/PaintingStyles.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Every iteration must save exactly this many paintings, or it is marked as an error.
constexpr int kPictures = 20;

struct Scratch {
    // The process id keeps two benchmark runs at once out of each other's scratch folder.
    fs::path path = fs::temp_directory_path() / ("pictoria-batch-bench-" + std::to_string(::getpid()));
    std::vector<std::string> pictures;
    Scratch()
    {
        fs::create_directories(path / "photos");
        for (int i = 0; i < kPictures; ++i) {
            // 1600 x 1200, a gradient with a pattern: a photo's size, not a photo's entropy.
            QImage image(1600, 1200, QImage::Format_RGB32);
            QPainter painter(&image);
            QLinearGradient gradient(0, 0, 1600, 1200);
            // The hue steps of 17 and 53, taken modulo 360, give each photo its own colours: photo
            // 3 runs from hue 51 to hue 159.
            gradient.setColorAt(0, QColor::fromHsv(i * 17 % 360, 200, 220));
            gradient.setColorAt(1, QColor::fromHsv(i * 53 % 360, 160, 90));
            painter.fillRect(image.rect(), gradient);
            for (int k = 0; k < 40; ++k)
                painter.drawEllipse(QPoint((k * 97 + i * 31) % 1600, (k * 61) % 1200), 80, 50);
            painter.end();
            const fs::path file = path / "photos" / ("photo " + std::to_string(i) + ".jpg");
            image.save(QString::fromStdString(file.string()), "JPEG", 90);
            pictures.push_back(file.string());
        }
    }
    ~Scratch()
    {
        std::error_code error;
        // The error_code form keeps a failed removal from throwing out of a destructor.
        fs::remove_all(path, error);
    }
    fs::path Out()
    {
        std::error_code error;
        // Each run starts from an empty output folder, so no earlier painting takes a name the run
        // wants.
        fs::remove_all(path / "out", error);
        fs::create_directories(path / "out");
        return path / "out";
    }
};

Scratch& Photos()
{
    // Made on first use and removed at exit, so both benchmarks share the same 20 photos.
    static Scratch scratch;
    return scratch;
}

void WizardBatch(benchmark::State& state)
{
    // The run log of the batch's "Saved painting:" lines goes with the photos.
    foundation::SetStartFolder(Photos().path.string());
    const std::string program = PICTORIA_PROGRAM_DIR;
    batch::BatchJob job;
    painting::StyleList styles;
    painting::ScanStyles(program, styles);
    painting::ApplyStyle(job.design.style, program, painting::FirstStyle(styles));
    job.design.colourIndex = job.design.style.colourIndex;
    job.programFolder = program;
    job.codecLibrary = program + "/libpixlode.so";
    job.titlesFromNames = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Copied each time because PlanBatch appends to the job's pictures; reusing one job would
        // plan the photos again.
        batch::BatchJob run = job;
        run.out = Photos().Out().string();
        app::BatchSummary summary;
        // The photo paths also serve as the names the user gave them.
        summary.refused = batch::PlanBatch(run, Photos().pictures, Photos().pictures);
        state.ResumeTiming();
        app::CBatchProgressDlg progress(run, summary);
        // exec runs the window's event loop only when the batch was not already finished once the
        // window was made.
        if (!progress.Finished())
            progress.exec();
        if (summary.saved.size() != kPictures)
            state.SkipWithError("not every painting was saved");
    }
}

void CommandLineExport(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const std::string out = Photos().Out().string();
        // Two worker processes, against the wizard's one per core.
        std::vector<std::string> arguments{std::string(PICTORIA_PROGRAM_DIR) + "/pictoria-cli", "export", "--jobs", "2", "--out", out};
        arguments.insert(arguments.end(), Photos().pictures.begin(), Photos().pictures.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        state.ResumeTiming();
        // Timing runs from the fork to waitpid, so starting the command-line program counts.
        const pid_t child = ::fork();
        // If execv returns, _exit(127) ends the child without running static destructors, which
        // would remove the shared photo folder, and the parent sees a failing status.
        if (child == 0) {
            ::freopen("/dev/null", "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A death by signal counts as a failure just as a nonzero exit does.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("pictoria-cli export failed");
    }
}

// Taken in turns, so both see the same machine.
BENCHMARK(WizardBatch)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
// Real time is measured because the work runs in child processes, whose CPU time this process does
// not count.
BENCHMARK(CommandLineExport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // Set before the QApplication is made, so it starts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // QApplication takes Qt's own arguments out of argv first, leaving the rest for the
    // benchmark's parser.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
