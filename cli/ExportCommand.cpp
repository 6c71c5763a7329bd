// pictoria-cli export: the wizard's save without the wizard. Each picture is cropped as the
// wizard's defaults give it (fitted, Autoresize, centred crop), framed in the chosen style,
// colour and texture, captured offscreen and written as DIR/<picture name>.iff. Batches
// run in worker processes, one renderer each, which take the next picture as they finish.

#include "Command.h"
#include "GameFolders.h"

#include "export/pipeline/ExportHost.h"
#include "export/pipeline/ExportObject.h"
#include "foundation/FileSystem.h"
#include "foundation/InterruptCleanup.h"
#include "foundation/NoCase.h"
#include "foundation/RunLog.h"
#include "painting/PaintingScene.h"
#include "painting/PaintingSpec.h"
#include "painting/PaintingStyles.h"
#include "painting/PictureFitting.h"
#include "picture/LoadPicture.h"
#include "picture/PictureKind.h"
#include "platform/system/UserProgramFolder.h"
#include "render/Scene.h"
#include "screen/Screen.h"
#include "screen/SurfaceLoading.h"

#include <QApplication>

#include <algorithm>
#include <climits>
#include <atomic>
#include <cctype>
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

namespace {
namespace export_command {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "  export [--style NAME] [--colour N] [--texture NAME] [--title TEXT] [--price N]\n"
    "         [--description TEXT] [--template FILE] [--jobs N] (--out DIR | --game [N]) PICTURE...\n"
    "                          save each BMP, JPEG, PNG, WebP or TIFF picture as a framed painting DIR/<name>.iff;\n"
    "                          --game: into the objects folder of the game (installation N of `games`)";

struct Options {
    std::string style;  // empty: the first style, as the wizard starts
    int colour = -1;    // -1: the style's own
    std::string texture = painting::kDefaultPainting.texture;
    std::string title = painting::kDefaultPainting.title;
    std::string description = painting::kDefaultPainting.description;
    int32_t price = painting::kDefaultPainting.price;
    std::string templatePath;  // empty: the program folder's
    int jobs = 0;
    std::string out;
    int game = -1;  // -1: --out; 0: the installation paintings go to; N: the Nth of `games`
    std::vector<std::string> pictures;  // absolute paths once parsed
    std::vector<std::string> names;     // as given, for the progress lines
};

std::optional<long> Number(const char* text, long low, long high)
{
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || errno != 0 || value < low || value > high)
        return std::nullopt;
    return value;
}

bool Parse(int argc, char** argv, Options& o, std::string& problem)
{
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag.rfind("--", 0) != 0) {
            o.pictures.push_back(flag);
            continue;
        }
        if (flag == "--game") {
            std::optional<long> number = i + 1 < argc ? Number(argv[i + 1], 1, INT_MAX) : std::nullopt;
            o.game = number ? static_cast<int>(*number) : 0;
            i += number ? 1 : 0;
            continue;
        }
        if (i + 1 >= argc) {
            problem = flag + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        if (flag == "--style")
            o.style = value;
        else if (flag == "--texture")
            o.texture = value;
        else if (flag == "--title")
            o.title = value;
        else if (flag == "--description")
            o.description = value;
        else if (flag == "--template")
            o.templatePath = value;
        else if (flag == "--out")
            o.out = value;
        else if (flag == "--colour") {
            auto n = Number(value, 0, painting::kFrameColourCount - 1);
            if (!n) {
                problem = "--colour takes 0 to 8";
                return false;
            }
            o.colour = static_cast<int>(*n);
        } else if (flag == "--price") {
            auto n = Number(value, 0, INT32_MAX);
            if (!n) {
                problem = "--price takes a whole number from 0";
                return false;
            }
            o.price = static_cast<int32_t>(*n);
        } else if (flag == "--jobs") {
            auto n = Number(value, 1, 256);
            if (!n) {
                problem = "--jobs takes 1 to 256";
                return false;
            }
            o.jobs = static_cast<int>(*n);
        } else {
            problem = "unknown option " + flag;
            return false;
        }
    }
    if (o.out.empty() == (o.game < 0)) {
        problem = o.out.empty() ? "--out DIR or --game is required" : "--out and --game cannot be combined";
        return false;
    }
    if (o.pictures.empty()) {
        problem = "no pictures given";
        return false;
    }
    return true;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Where the data and the codec library are, found from where this program lives, whatever
// the current folder: the build's program folder holds both; an installation keeps them
// apart from its programs.
struct ProgramFolders {
    std::string data;  // styles, textures, the template
    fs::path codec;    // the codec library when it is not in the data folder
};

ProgramFolders FindProgramFolders()
{
    const fs::path self = platform::RunningProgramFolder();
    std::optional<platform::Installation> installation = platform::FindInstallation(self);
    if (!installation)
        return {self.empty() ? fs::current_path().string() : self.string(), {}};
    ProgramFolders folders;
    std::error_code error;
    for (const fs::path& folder : installation->sourceFolders) {
        if (folders.data.empty() && fs::exists(folder / exporter::kTemplateFileName, error))
            folders.data = folder.string();
        if (folders.codec.empty() && fs::exists(folder / "libpixlode.so", error))
            folders.codec = folder / "libpixlode.so";
    }
    if (folders.data.empty())
        folders.data = installation->sourceFolders.back().string();
    return folders;
}

// The command line's stand-in for the window: the file it was given, messages kept for
// the picture's error line, nothing to present.
class CommandLineHost : public exporter::ExportHost {
public:
    std::string path;
    std::vector<std::string> messages;

    std::optional<std::string> AskSavePath() override { return path; }
    void ShowMessage(const std::string& text, const std::string& caption) override
    {
        std::string line = caption + " " + text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        messages.push_back(line);
    }
    void PresentView() override { }
};

struct Result {
    bool ok = false;
    std::string message;  // the output file, or why it failed
};

// Everything one worker process holds: its Qt application, offscreen display, style and
// scratch folder for decoded JPEG pictures and the run log.
class Worker {
public:
    Worker(const Options& options, const ProgramFolders& folders)
        : m_options(options)
        , m_programFolder(folders.data)
    {
        // Cannot outlive the process: removed on an interrupt, or after a SIGKILL by the next
        // export's worker.
        m_scratch = m_scratchFolder.Path();
        // JPEG decoding looks for the codec in the folder it decodes in.
        std::error_code ignored;
        if (!folders.codec.empty() && !m_scratch.empty())
            fs::create_symlink(folders.codec, fs::path(m_scratch) / folders.codec.filename(), ignored);
        foundation::SetStartFolder(m_scratch);
        painting::ApplyStyle(m_style, m_programFolder, options.style);
        render::SetModelFolder(m_scene.Graphics(), m_programFolder);
    }
    ~Worker()
    {
        std::error_code ignored;
        if (!m_scratch.empty())
            fs::remove_all(m_scratch, ignored);
    }

    Result Export(const fs::path& picture)
    {
        m_host.messages.clear();
        // A FIFO or a device would hold the reader until something writes to it.
        if (!foundation::FileSystem::IsRegularFile(picture.string()))
            return {false, "not a file"};
        const painting::PaintingStyle& style = m_style;
        // The same roads as the wizard's Load Picture: bitmaps as they are, JPEGs through the
        // codec, the other formats through Qt's readers, both into a temporary bitmap.
        std::string bitmap = picture.string();
        const picture::PictureKind kind = picture::KindOfPicture(picture.filename().string());
        picture::PictureProblem problem = picture::PictureProblem::NotAPicture;
        std::optional<std::string> converted = bitmap;
        if (kind == picture::PictureKind::Jpeg)
            converted = picture::LoadJpegPicture(bitmap, m_scratch, nullptr, &problem);
        else if (picture::ImportedThroughQt(kind))
            converted = picture::ImportPicture(bitmap, m_scratch, &problem);
        else if (kind != picture::PictureKind::Bitmap)
            converted.reset();
        if (!converted)
            return {false, picture::ProblemText(problem)};
        return ExportBitmap(*converted, picture, style);
    }

private:
    Result ExportBitmap(const std::string& bitmap, const fs::path& picture, const painting::PaintingStyle& style)
    {
        // As step 3 leaves it after Autoresize: fitted into the picture area, enlarged or
        // reduced to just cover the crop, the crop centred.
        int width = 0, height = 0;
        // Every JPEG is decoded into the same file: nothing is kept from one picture to the
        // next, so the decode cache never mistakes one picture for another.
        m_bitmaps.Clear();
        if (!m_bitmaps.CreateSurfaceFromBitmap(bitmap, width, height))
            return {false, "cannot read the picture"};
        painting::Size size{width, height};
        if (painting::NeedsFitting(size))
            size = painting::FittedSize(size);
        const painting::Size crop{style.cropWidth, style.cropHeight};
        std::optional<painting::Size> cover = painting::CoverSize(size, crop);
        if (!cover)
            return {false, "the picture has no pixels"};
        width = cover->width, height = cover->height;
        auto surface = m_bitmaps.CreateSurfaceFromBitmap(bitmap, width, height);
        if (!surface)
            return {false, "cannot read the picture"};
        painting::PaintingSpec spec = painting::kDefaultPainting;
        spec.style = style;
        spec.crop = painting::CentredCrop(*cover, crop);
        spec.colourIndex = m_options.colour;
        spec.texture = m_options.texture;
        for (const std::string& problem :
             painting::BuildPaintingScene(m_scene.Graphics(), spec, &*surface, m_programFolder).problems)
            m_host.ShowMessage(problem, render::kModelProblemCaption);

        exporter::ExportRequest request;
        request.title = m_options.title;
        request.description = m_options.description;
        request.price = m_options.price;
        request.style = style.name;
        request.programFolder = m_programFolder;
        request.replaceCaseVariants = true;
        m_host.path = (fs::path(m_options.out) / picture.stem()).string() + ".iff";
        const std::string templatePath =
            m_options.templatePath.empty() ? exporter::TemplatePathIn(m_programFolder) : m_options.templatePath;
        exporter::ExportOutcome outcome = exporter::SavePainting(templatePath, request, m_scene, m_host);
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
    CommandLineHost m_host;
    render::Scene m_scene{700, 560};  // the wizard's client size
    painting::PaintingStyle m_style;
    screen::BitmapCache m_bitmaps;
};

// Progress on standard error: one line per picture, and a bar on a terminal.
class Progress {
public:
    explicit Progress(size_t total)
        : m_total(total)
        , m_bar(::isatty(STDERR_FILENO) == 1)
    {
    }

    void Report(const std::string& picture, const Result& result)
    {
        ++m_done;
        if (m_bar)
            std::fprintf(stderr, "\r\033[K");
        if (result.ok)
            std::fprintf(stderr, "[%zu/%zu] %s -> %s\n", m_done, m_total, picture.c_str(), result.message.c_str());
        else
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Worker worker(options, folders);
    const int count = static_cast<int>(options.pictures.size());
    for (int index = next.fetch_add(1); index < count; index = next.fetch_add(1))
        report(index, worker.Export(options.pictures[static_cast<size_t>(index)]));
    return 0;
}

// Worker processes take pictures from a counter they share and send one line per picture
// ("index ok|fail message") through a pipe to the parent, which prints the progress.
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
            RunWorker(options, folders, *next, [&](int index, const Result& result) {
                std::string line = std::to_string(index) + (result.ok ? " ok " : " fail ") + result.message;
                std::replace(line.begin(), line.end(), '\n', ' ');
                line += '\n';
                // One line stays below the size that a pipe writes in one piece.
                if (line.size() > PIPE_BUF)
                    line = line.substr(0, PIPE_BUF - 1) + '\n';
                [[maybe_unused]] ssize_t written = ::write(lines[1], line.data(), line.size());
            });
            ::_exit(0);
        }
        if (pid > 0)
            workers.push_back(pid);
    }
    ::close(lines[1]);

    std::vector<bool> reported(options.pictures.size(), false);
    int failures = 0;
    std::string pending;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(lines[0], buffer, sizeof buffer)) != 0) {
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
            auto index = Number(line.substr(0, space).c_str(), 0, static_cast<long>(options.pictures.size()) - 1);
            if (!index)
                continue;
            reported[static_cast<size_t>(*index)] = true;
            const Result result{line.compare(space + 1, 3, "ok ") == 0, line.substr(second + 1)};
            failures += result.ok ? 0 : 1;
            progress.Report(options.names[static_cast<size_t>(*index)], result);
        }
    }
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

int RunExport(int argc, char** argv)
{
    Options options;
    std::string problem;
    if (!Parse(argc, argv, options, problem)) {
        std::fprintf(stderr, "pictoria-cli export: %s\nusage: pictoria-cli\n%s\n", problem.c_str(), kUsage);
        return 2;
    }
    // Ctrl+C and SIGTERM remove the working files and scratch folders before the end.
    foundation::InstallInterruptCleanup();
    if (options.game >= 0) {
        options.out = cli::GameObjectsFolder(options.game, problem);
        if (options.out.empty()) {
            std::fprintf(stderr, "pictoria-cli export: %s\n", problem.c_str());
            return 1;
        }
    }
    const ProgramFolders folders = FindProgramFolders();
    const std::string& programFolder = folders.data;
    std::error_code error;
    fs::create_directories(options.out, error);
    if (!fs::is_directory(options.out)) {
        std::fprintf(stderr, "pictoria-cli export: cannot make the folder %s\n", options.out.c_str());
        return 1;
    }
    // Workers change their current folder (JPEG decoding does), so every path is absolute.
    options.out = fs::absolute(options.out).string();
    options.names = options.pictures;
    for (std::string& picture : options.pictures)
        picture = fs::absolute(picture).string();
    if (!options.templatePath.empty())
        options.templatePath = fs::absolute(options.templatePath).string();
    if (!options.templatePath.empty() && !foundation::FileSystem::IsRegularFile(options.templatePath)) {
        std::fprintf(stderr, "pictoria-cli export: %s: not a file\n", options.templatePath.c_str());
        return 1;
    }

    painting::StyleList styles;
    painting::ScanStyles(programFolder, styles);
    if (styles.entries.empty()) {
        std::fprintf(stderr, "pictoria-cli export: no painting styles in %s\n", programFolder.c_str());
        return 1;
    }
    if (options.style.empty()) {
        options.style = styles.entries.front().name;
    } else {
        auto found = std::find_if(styles.entries.begin(), styles.entries.end(), [&](const painting::StyleEntry& entry) {
            return Lower(entry.name) == Lower(options.style);
        });
        if (found == styles.entries.end()) {
            std::string names;
            for (const painting::StyleEntry& entry : styles.entries)
                names += " " + entry.name;
            std::fprintf(stderr, "pictoria-cli export: no style %s; the styles are:%s\n", options.style.c_str(),
                         names.c_str());
            return 2;
        }
        options.style = found->name;
    }

    // Two pictures of one name would write one file, also when the names differ only in case
    // (the game cannot tell them apart): the later ones are refused.
    Progress progress(options.pictures.size());
    int failures = 0;
    std::vector<std::string> pictures, names, stems;
    for (size_t i = 0; i < options.pictures.size(); ++i) {
        const std::string stem = fs::path(options.pictures[i]).stem().string();
        auto same = std::find_if(stems.begin(), stems.end(),
                                 [&](const std::string& other) { return foundation::EqualNoCase(other, stem); });
        if (same != stems.end()) {
            progress.Report(
                options.names[i],
                {false, "would replace the painting made from " + names[static_cast<size_t>(same - stems.begin())]});
            ++failures;
            continue;
        }
        pictures.push_back(options.pictures[i]);
        names.push_back(options.names[i]);
        stems.push_back(stem);
    }
    options.pictures = std::move(pictures);
    options.names = std::move(names);

    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const int jobs = std::min(options.jobs > 0 ? options.jobs : cores, static_cast<int>(options.pictures.size()));
    if (jobs <= 1) {
        std::atomic<int> next{0};
        RunWorker(options, folders, next, [&](int index, const Result& result) {
            failures += result.ok ? 0 : 1;
            progress.Report(options.names[static_cast<size_t>(index)], result);
        });
    } else {
        failures += RunBatch(options, folders, jobs, progress);
    }
    return failures ? 1 : 0;
}

const cli::CommandRegistrar kRegistrar({"export", kUsage, RunExport});

}  // namespace export_command
}  // namespace
