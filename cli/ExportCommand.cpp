// pictoria-cli export: the wizard's save without the wizard. Each picture is cropped as the
// wizard's defaults give it (fitted, Autoresize, centred crop), framed in the chosen style,
// colour and texture, captured offscreen and written as DIR/<picture name>.iff. Batches
// run in worker processes, one renderer each, which take the next picture as they finish.

#include "Arguments.h"
#include "Commands.h"
#include "GameFolders.h"
#include "PaintingOptions.h"

#include "export/pipeline/ExportHost.h"
#include "export/pipeline/ExportObject.h"
#include "export/pipeline/SaveName.h"
#include "foundation/FileSystem.h"
#include "foundation/InterruptCleanup.h"
#include "foundation/NoCase.h"
#include "foundation/RunLog.h"
#include "painting/PaintingScene.h"
#include "painting/PaintingSpec.h"
#include "picture/PictureFormat.h"
#include "render/Scene.h"
#include "screen/ScreenElements.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cli {

namespace {

namespace fs = std::filesystem;

struct Options {
    painting::PaintingSpec design;  // crop and picture size aside, which each picture gives
    std::string templatePath;  // empty: the program folder's
    int jobs = 0;
    std::string out;
    int game = -1;                      // -1: --out; 0: the installation paintings go to; N: the Nth of `games`
    bool replace = false;               // a painting already in the folder may be replaced
    std::vector<std::string> pictures;  // absolute paths once parsed
    std::vector<std::string> names;     // as given, for the progress lines
    std::vector<std::string> outputs;   // the painting file of each picture, once planned
    std::vector<std::string> notes;     // what a progress line says of its name, if anything
};

// The command line's stand-in for the window: the file it was given, messages kept for
// the picture's error line, nothing to present.
class CommandLineHost : public exporter::ExportHost {
public:
    std::string path;
    std::vector<std::string> messages;

    std::optional<std::string> AskSavePath() override { return path; }
    void ShowMessage(const std::string& text, const std::string& caption) override
    {
        // The progress line already says "error:".
        std::string line = caption.starts_with("Error") ? text : caption + ": " + text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        messages.push_back(line);
    }
    void PresentView() override { }
};

struct Result {
    bool ok = false;
    std::string message;  // the output file, or why it failed
};

// Everything one worker process holds: its Qt application, offscreen display and
// scratch folder for decoded JPEG pictures and the run log.
class Worker {
public:
    Worker(const Options& options, const ProgramFolders& folders)
        : m_options(options)
        , m_programFolder(folders.data)
        , m_codecLibrary(folders.codec)
    {
        // Cannot outlive the process: removed on an interrupt, or after a SIGKILL by the next
        // export's worker.
        m_scratch = m_scratchFolder.Path();
        foundation::SetStartFolder(m_scratch);
    }

    Result Export(size_t index)
    {
        const fs::path picture = m_options.pictures[index];
        // A save logs a hundred lines: written together at its end, not a file open apiece.
        const foundation::LogBatch lines;
        m_host.messages.clear();
        m_host.path = m_options.outputs[index];
        // A FIFO or a device would hold the reader until something writes to it.
        if (!foundation::FileSystem::IsRegularFile(picture.string()))
            return {false, "not a file"};
        // Decoded only as large as the painting needs: a photo's JPEG at an eighth, mostly.
        const screen::Size least = painting::AutoresizeLeastSize(m_options.design.style);
        picture::PictureResult<picture::Picture> loaded = picture::LoadPictureFile(
            picture.string(), m_codecLibrary, picture::kWorkingPicturePixels, QSize(least.width, least.height));
        if (!loaded)
            return {false, picture::ProblemText(loaded.Refusal())};
        return ExportPicture(*loaded);
    }

private:
    Result ExportPicture(const picture::Picture& picture)
    {
        painting::PaintingSpec design = m_options.design;
        const FittedPicture fitted = FitPicture(picture, design);
        if (!fitted.surface)
            return {false, fitted.problem};
        const std::string templatePath =
            m_options.templatePath.empty() ? exporter::TemplatePathIn(m_programFolder) : m_options.templatePath;
        const exporter::Placement placement{.replaceCaseVariants = m_options.replace, .keepExisting = !m_options.replace};
        exporter::ExportOutcome outcome =
            exporter::SavePainting(design, &*fitted.surface, m_programFolder, templatePath, m_scene, m_host, placement);
        if (outcome.saved)
            return {true, m_host.path};
        std::string why;
        for (const std::string& message : m_host.messages)
            why += (why.empty() ? "" : "; ") + message;
        return {false, why.empty() ? "the save failed" : why};
    }

    const Options& m_options;
    std::string m_programFolder;
    foundation::ScratchFolder m_scratchFolder{"pictoria-export"};
    std::string m_scratch;
    std::string m_codecLibrary;
    CommandLineHost m_host;
    render::Scene m_scene{screen::kScreenSize.width, screen::kScreenSize.height};  // as the wizard's
};

// Progress on standard error: one line per picture, and a bar on a terminal.
class Progress {
public:
    explicit Progress(size_t total)
        : m_total(total)
        , m_bar(::isatty(STDERR_FILENO) == 1)
    {
    }

    // A saved painting's path also goes to standard output, for scripts.
    void Report(const std::string& picture, const Result& result, const std::string& note = {})
    {
        ++m_done;
        if (m_bar)
            std::fprintf(stderr, "\r\033[K");
        if (result.ok) {
            std::fprintf(stderr, "[%zu/%zu] %s -> %s%s\n", m_done, m_total, picture.c_str(), result.message.c_str(),
                         note.empty() ? "" : (" (" + note + ")").c_str());
            std::printf("%s\n", result.message.c_str());
            std::fflush(stdout);
        } else
            std::fprintf(stderr, "[%zu/%zu] %s: error: %s\n", m_done, m_total, picture.c_str(), result.message.c_str());
        if (m_bar) {
            constexpr size_t kWidth = 30;
            size_t filled = m_done * kWidth / m_total;
            std::fprintf(stderr, "[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                         std::string(kWidth - filled, '.').c_str(), m_done, m_total);
            if (m_done == m_total)
                std::fprintf(stderr, "\n");
        }
        std::fflush(stderr);
    }

private:
    size_t m_total;
    size_t m_done = 0;
    bool m_bar;
};

int RunWorker(const Options& options, const ProgramFolders& folders, std::atomic<int>& next,
              const std::function<void(int, const Result&)>& report)
{
    static int argc = 1;
    static char name[] = "pictoria-cli";
    static char* argv[] = {name, nullptr};
    // The export only draws into images: no display platform to load, and none whose font
    // database reads the whole font configuration on its way out.
    QCoreApplication application(argc, argv);
    Worker worker(options, folders);
    const int count = static_cast<int>(options.pictures.size());
    for (int index = next.fetch_add(1); index < count; index = next.fetch_add(1))
        report(index, worker.Export(static_cast<size_t>(index)));
    return 0;
}

// One line a worker sends for a picture: "index ok|fail message".
void SendReport(int line, int index, const Result& result)
{
    std::string text = std::to_string(index) + (result.ok ? " ok " : " fail ") + result.message;
    std::replace(text.begin(), text.end(), '\n', ' ');
    text += '\n';
    // One line stays below the size that a pipe writes in one piece.
    if (text.size() > PIPE_BUF)
        text = text.substr(0, PIPE_BUF - 1) + '\n';
    [[maybe_unused]] ssize_t written = ::write(line, text.data(), text.size());
}

// The workers' lines until the last worker has closed its end, each printed as progress;
// `reported` marks the pictures that had one. Returns the number of failures among them.
int ReadReports(int lines, const Options& options, Progress& progress, std::vector<bool>& reported)
{
    int failures = 0;
    std::string pending;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(lines, buffer, sizeof buffer)) != 0) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        pending.append(buffer, static_cast<size_t>(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            std::string line = pending.substr(0, end);
            size_t space = line.find(' '), second = line.find(' ', space + 1);
            if (space == std::string::npos || second == std::string::npos)
                continue;
            const auto index = ParseInteger(std::string_view(line).substr(0, space), 0,
                                            static_cast<long long>(options.pictures.size()) - 1);
            if (!index)
                continue;
            reported[static_cast<size_t>(*index)] = true;
            const Result result{line.compare(space + 1, 3, "ok ") == 0, line.substr(second + 1)};
            failures += result.ok ? 0 : 1;
            progress.Report(options.names[static_cast<size_t>(*index)], result, options.notes[static_cast<size_t>(*index)]);
        }
    }
    return failures;
}

// Worker processes take pictures from a counter they share and send one line per picture
// through a pipe to the parent, which prints the progress.
int RunBatch(const Options& options, const ProgramFolders& folders, int jobs, Progress& progress)
{
    auto* next = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    int lines[2];
    if (next == MAP_FAILED || ::pipe(lines) != 0) {
        std::fprintf(stderr, "pictoria-cli export: cannot start worker processes\n");
        return 1;
    }
    new (next) std::atomic<int>(0);
    std::vector<pid_t> workers;
    for (int j = 0; j < jobs; ++j) {
        pid_t pid = foundation::ForkWorker();
        if (pid == 0) {
            ::close(lines[0]);
            RunWorker(options, folders, *next,
                      [&](int index, const Result& result) { SendReport(lines[1], index, result); });
            ::_exit(0);
        }
        if (pid > 0)
            workers.push_back(pid);
    }
    ::close(lines[1]);

    std::vector<bool> reported(options.pictures.size(), false);
    int failures = ReadReports(lines[0], options, progress, reported);
    ::close(lines[0]);
    for (pid_t pid : workers) {
        ::waitpid(pid, nullptr, 0);
        foundation::ForgetWorker(pid);
    }
    ::munmap(next, sizeof(std::atomic<int>));

    for (size_t i = 0; i < reported.size(); ++i) {
        if (reported[i])
            continue;
        progress.Report(options.names[i], {false, "its worker process ended early"});
        ++failures;
    }
    return failures;
}

CommandLine ExportLine(Options& o, const std::string& programFolder, const PaintingChoices& choices)
{
    std::vector<Option> options{
        Text("--out", "DIR", "the folder the paintings go to; made when missing", o.out),
        OptionalInteger("--game", "N",
                        "into the game's objects folder instead: the installation paintings go to, or installation N",
                        o.game, 1, INT_MAX, 0)
            .Values("the numbers `pictoria-cli games` lists")};
    for (std::vector<Option> more : {LookOptions(o.design, programFolder, choices), CatalogOptions(o.design.catalog)})
        std::move(more.begin(), more.end(), std::back_inserter(options));
    options.push_back(Text("--template", "FILE", "the object file each painting is made from", o.templatePath)
                          .Default("the program folder's " + std::string(exporter::kTemplateFileName)));
    options.push_back(Integer("--jobs", "N", "worker processes", o.jobs, 1, 256).Default("one per core"));
    options.push_back(Switch("--replace",
                             "replace a painting of the same name already in the folder; without it, a painting "
                             "takes the next free name (NAME 2.iff) and the line says so",
                             o.replace));
    return {"export",
            {"[OPTIONS] (--out DIR | --game [N]) PICTURE..."},
            "Saves each picture (" + picture::FormatNames() + ") as a framed painting DIR/<name>.iff, as the wizard "
            "saves one: the picture fitted and cropped as Autoresize leaves it, framed in the style, colour and "
            "texture chosen, with the catalog title, price and description given. Pictures are shared among worker "
            "processes; one line per picture on standard error tells where its painting went or why it failed, and "
            "the path of each painting saved goes to standard output.\n\n"
            "A painting already in the folder is never replaced unless --replace is given: the new one takes the "
            "next free name (NAME 2.iff, NAME 3.iff...), and its line says so.",
            std::move(options),
            1};
}

// The pictures that go to the workers, each with the painting file it makes. A missing one is
// reported, and so are the later of two that would write one file. A name a file already
// takes is kept for that file (the painting takes the next free name) unless --replace.
void PlanPictures(Options& options, Progress& progress, int& failures)
{
    std::vector<std::string> pictures, names, stems, outputs, notes, planned;
    for (size_t i = 0; i < options.pictures.size(); ++i) {
        const std::string stem = fs::path(options.pictures[i]).stem().string();
        auto same = std::find_if(stems.begin(), stems.end(),
                                 [&](const std::string& other) { return foundation::EqualNoCase(other, stem); });
        const std::string wanted = stem + ".iff";
        std::error_code error;
        std::string problem, name = wanted, note;
        if (!fs::exists(options.pictures[i], error))
            problem = "the file does not exist";
        else if (same != stems.end())
            problem = "would replace the painting made from " + names[static_cast<size_t>(same - stems.begin())];
        else if (!options.replace && (name = exporter::FreeFileName(options.out, wanted, planned)).empty())
            problem = wanted + " and the next thousand names are taken in " + options.out;
        else if (name != wanted)
            note = wanted + " exists and was kept";
        else if (options.replace && fs::exists(fs::path(options.out) / wanted, error))
            note = "replaced";
        if (!problem.empty()) {
            progress.Report(options.names[i], {false, problem});
            ++failures;
            continue;
        }
        pictures.push_back(options.pictures[i]);
        names.push_back(options.names[i]);
        stems.push_back(stem);
        planned.push_back(name);
        outputs.push_back((fs::path(options.out) / name).string());
        notes.push_back(note);
    }
    options.pictures = std::move(pictures);
    options.names = std::move(names);
    options.outputs = std::move(outputs);
    options.notes = std::move(notes);
}

// Where the paintings go and the template, as absolute paths: workers change their current
// folder (JPEG decoding does). The status to end with when either cannot be.
std::optional<int> SettleFolders(Options& options, const CommandLine& line)
{
    if (options.game >= 0) {
        std::string problem;
        options.out = GameObjectsFolder(options.game, problem);
        if (options.out.empty())
            return Fail(line.name, problem);
    }
    std::error_code error;
    fs::create_directories(options.out, error);
    if (!fs::is_directory(options.out))
        return Fail(line.name, "cannot make the folder " + options.out + ": "
                                   + (error ? error.message() : std::string("a file has that name")));
    options.out = fs::absolute(options.out).string();
    if (!options.templatePath.empty()) {
        options.templatePath = fs::absolute(options.templatePath).string();
        if (!foundation::FileSystem::IsRegularFile(options.templatePath))
            return Fail(line.name, options.templatePath + ": not a file");
    }
    return std::nullopt;
}

}  // namespace

int RunExport(int argc, char** argv)
{
    const ProgramFolders folders = FindProgramFolders();
    const PaintingChoices choices = FindPaintingChoices(folders.data);
    Options options;
    options.design = choices.start;
    const CommandLine line = ExportLine(options, folders.data, choices);
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    if (options.out.empty() == (options.game < 0))
        return Refuse(line,
                      options.out.empty() ? "--out DIR or --game is required" : "--out and --game cannot be combined");
    if (choices.styles.empty())
        return Fail(line.name, "no painting styles in " + folders.data);
    // Ctrl+C and SIGTERM remove the working files and scratch folders before the end.
    foundation::InstallInterruptCleanup();
    if (const std::optional<int> status = SettleFolders(options, line))
        return *status;
    options.names = arguments.operands;
    for (const std::string& picture : arguments.operands)
        options.pictures.push_back(fs::absolute(picture).string());

    Progress progress(options.pictures.size());
    int failures = 0;
    PlanPictures(options, progress, failures);
    if (options.pictures.empty())
        return 1;
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const int jobs = std::min(options.jobs > 0 ? options.jobs : cores, static_cast<int>(options.pictures.size()));
    if (jobs <= 1) {
        std::atomic<int> next{0};
        RunWorker(options, folders, next, [&](int index, const Result& result) {
            failures += result.ok ? 0 : 1;
            progress.Report(options.names[static_cast<size_t>(index)], result, options.notes[static_cast<size_t>(index)]);
        });
    } else {
        failures += RunBatch(options, folders, jobs, progress);
    }
    return failures ? 1 : 0;
}

}  // namespace cli
