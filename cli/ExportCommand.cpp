// pictoria-cli export: the wizard's save without the wizard. Each picture is cropped as the
// wizard's defaults give it (fitted, Autoresize, centred crop) unless the options turn,
// mirror, zoom or crop it otherwise, framed in the chosen style, colour and texture,
// captured offscreen and written as DIR/<picture name>.iff. Batches run in worker
// processes, one renderer each, which take the next picture as they finish.

#include "Arguments.h"
#include "Commands.h"
#include "GameFolders.h"
#include "PaintingOptions.h"

#include "batch/PaintingBatch.h"
#include "export/pipeline/ExportObject.h"
#include "foundation/FileSystem.h"
#include "foundation/InterruptCleanup.h"
#include "picture/PictureFormat.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace cli {

namespace {

namespace fs = std::filesystem;

// Exports each picture given on the command line as a framed painting file. ExportLine binds every
// option to a field of Options, so parsing fills the BatchJob in place. SettleFolders then fixes
// the output folder and the template as absolute paths. PlanBatch refuses the pictures it cannot
// take and fills job.pictures; those pictures then run in this process or across BatchProcesses
// workers. Every outcome, refusal or result, goes through Progress::Report, and the exit status is
// 1 when any picture failed.
struct Options {
    batch::BatchJob job;  // its design, template, folder and rule for names as the options give them
    // 0 means one per core; the count is later capped at the number of pictures.
    int jobs = 0;
    int game = -1;  // -1: --out; 0: the installation paintings go to; N: the Nth of `games`
};

// Progress on standard error: one line per picture, and a bar on a terminal.
class Progress {
public:
    // The bar is drawn only when standard error is a terminal, so redirected logs get plain lines
    // without carriage returns or escape codes.
    explicit Progress(size_t total)
        : m_total(total)
        , m_bar(::isatty(STDERR_FILENO) == 1)
    {
    }

    // A saved painting's path also goes to standard output, for scripts.
    void Report(const std::string& picture, const foundation::Refusable<std::string>& saved,
                const std::string& note = {})
    {
        ++m_done;
        // A carriage return followed by an erase-line escape wipes the bar, so the picture's line
        // takes its place.
        if (m_bar)
            std::fprintf(stderr, "\r\033[K");
        if (saved) {
            std::fprintf(stderr, "[%zu/%zu] %s -> %s%s\n", m_done, m_total, picture.c_str(), saved->c_str(),
                         note.empty() ? "" : (" (" + note + ")").c_str());
            // Flushed at once so a script reading through a pipe sees each path as soon as its
            // painting is saved.
            std::printf("%s\n", saved->c_str());
            std::fflush(stdout);
        } else
            std::fprintf(stderr, "[%zu/%zu] %s: error: %s\n", m_done, m_total, picture.c_str(),
                         saved.Reason().c_str());
        if (m_bar) {
            constexpr size_t kWidth = 30;
            // The bar fills in proportion to pictures done: for example, 7 of 20 done fills
            // 7*30/20 = 10 cells with '#' and 20 with '.'.
            size_t filled = m_done * kWidth / m_total;
            std::fprintf(stderr, "[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                         std::string(kWidth - filled, '.').c_str(), m_done, m_total);
            // After the last picture a newline keeps the finished bar on screen; before that, the
            // next report's carriage return overwrites it.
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

// Each Option holds a reference into o, so the caller's Options receives the parsed values and
// must outlive the parsing.
CommandLine ExportLine(Options& o, const std::string& programFolder, const PaintingChoices& choices)
{
    std::vector<Option> options{
        Text("--out", "DIR", "the folder the paintings go to; made when missing", o.job.out),
        OptionalInteger("--game", "N",
                        "into the game's objects folder instead: the installation paintings go to, or installation N",
                        o.game, 1, INT_MAX, 0)
            .Values("the numbers `pictoria-cli games` lists")};
    // Each group's vector is a loop copy, so its elements can be moved onto the end of options in
    // this order.
    for (std::vector<Option> more : {LookOptions(o.job.design, programFolder, choices),
                                     PictureOptions(o.job.design.orientation, o.job.framing),
                                     CatalogOptions(o.job.design.catalog)})
        std::move(more.begin(), more.end(), std::back_inserter(options));
    options.push_back(Text("--template", "FILE", "the object file each painting is made from", o.job.templatePath)
                          .Default("the program folder's " + std::string(exporter::kTemplateFileName)));
    options.push_back(Integer("--jobs", "N", "worker processes", o.jobs, 1, 256).Default("one per core"));
    options.push_back(Switch("--replace",
                             "replace a painting of the same name already in the folder; without it, a painting "
                             "takes the next free name (NAME 2.iff) and the line says so",
                             o.job.replace));
    return {"export",
            {"[OPTIONS] (--out DIR | --game [N]) PICTURE..."},
            "Saves each picture (" + picture::FormatNames() + ") as a framed painting DIR/<name>.iff, as the wizard "
            "saves one: the picture turned and mirrored as asked, fitted and cropped as Autoresize leaves it (or as "
            "--zoom and --crop say), framed in the style, colour and "
            "texture chosen, with the catalog title, price and description given. Pictures are shared among worker "
            "processes; one line per picture on standard error tells where its painting went or why it failed, and "
            "the path of each painting saved goes to standard output.\n\n"
            "A painting already in the folder is never replaced unless --replace is given: the new one takes the "
            "next free name (NAME 2.iff, NAME 3.iff...), and its line says so.\n\n"
            "What no option sets comes from Pictoria's Preferences window, as the wizard's new paintings do.",
            std::move(options),
            1};
}

// Where the paintings go and the template, as absolute paths: workers change their current
// folder (JPEG decoding does). The status to end with when either cannot be.
std::optional<int> SettleFolders(Options& o, const CommandLine& line)
{
    batch::BatchJob& options = o.job;
    // --game, with or without a number, replaces out with that installation's objects folder.
    if (o.game >= 0) {
        const foundation::Refusable<std::string> objects = GameObjectsFolder(o.game);
        if (!objects)
            return Fail(line.name, objects.Reason());
        options.out = *objects;
    }
    std::error_code error;
    fs::create_directories(options.out, error);
    // Success is judged by is_directory rather than by the error code. An existing regular file of
    // that name may leave no error, hence the fallback text.
    if (!fs::is_directory(options.out))
        return Fail(line.name, "cannot make the folder " + options.out + ": "
                                   + (error ? error.message() : std::string("a file has that name")));
    // Absolute paths are needed because workers change their current folder while decoding.
    options.out = fs::absolute(options.out).string();
    // An empty template is left empty, for the batch's default in the program folder.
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
    batch::BatchJob& job = options.job;
    // The design starts from the preferences' choices; the options parsed next override parts of
    // it.
    job.design = choices.start;
    job.programFolder = folders.data;
    job.codecLibrary = folders.codec;
    const CommandLine line = ExportLine(options, folders.data, choices);
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    // Exactly one destination is allowed: neither --out nor --game, or both, is refused with a
    // matching message.
    if (job.out.empty() == (options.game < 0))
        return Refuse(line, job.out.empty() ? "--out DIR or --game is required" : "--out and --game cannot be combined");
    if (choices.styles.empty())
        return Fail(line.name, "no painting styles in " + folders.data);
    // Ctrl+C and SIGTERM remove the working files and scratch folders before the end.
    foundation::InstallInterruptCleanup();
    if (const std::optional<int> status = SettleFolders(options, line))
        return *status;
    std::vector<std::string> pictures;
    // Absolute paths for the same reason as the output folder; the operands as typed are kept for
    // names in messages.
    for (const std::string& picture : arguments.operands)
        pictures.push_back(fs::absolute(picture).string());

    Progress progress(pictures.size());
    int failures = 0;
    // Refused pictures are reported first and counted as failures; job.pictures receives only
    // those PlanBatch accepts.
    for (const batch::BatchRefusal& refusal : batch::PlanBatch(job, pictures, arguments.operands)) {
        progress.Report(refusal.name, foundation::Refusable<std::string>::Refuse(refusal.why));
        ++failures;
    }
    // Nothing left to run means every picture was refused, and each refusal has already been
    // reported.
    if (job.pictures.empty())
        return 1;
    const auto report = [&](const batch::BatchResult& result) {
        const batch::BatchPicture& picture = job.pictures[result.index];
        failures += result.saved ? 0 : 1;
        progress.Report(picture.name, result.saved, picture.note);
    };
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // For example, 8 cores and 3 pictures give 3 workers; --jobs 1 or a single picture runs in
    // this process.
    const int jobs = std::min(options.jobs > 0 ? options.jobs : cores, static_cast<int>(job.pictures.size()));
    if (jobs <= 1) {
        batch::RunBatchHere(job, report);
        return failures ? 1 : 0;
    }
    batch::BatchProcesses workers(job, jobs);
    if (!workers.Started())
        return Fail(line.name, "cannot start worker processes");
    // Finish returns the indexes of pictures whose worker ended before reporting; each is counted
    // as a failure.
    for (size_t index : workers.Finish(report)) {
        progress.Report(job.pictures[index].name,
                        foundation::Refusable<std::string>::Refuse("its worker process ended early"));
        ++failures;
    }
    return failures ? 1 : 0;
}

}  // namespace cli
