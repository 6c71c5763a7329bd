#include "batch/PaintingBatch.h"

#include "export/pipeline/ExportHost.h"
#include "export/pipeline/ExportObject.h"
#include "export/pipeline/SaveName.h"
#include "foundation/FileSystem.h"
#include "foundation/InterruptCleanup.h"
#include "foundation/NoCase.h"
#include "foundation/RunLog.h"
#include "painting/PaintingScene.h"
#include "picture/PictureFormat.h"
#include "render/Scene.h"
#include "screen/ScreenElements.h"

#include <QCoreApplication>
#include <QImage>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace batch {

namespace {

namespace fs = std::filesystem;

// Stands in for the window: the file it was given, messages kept for the picture's result.
class BatchHost : public exporter::ExportHost {
public:
    std::string path;
    std::vector<std::string> messages;

    std::optional<std::string> AskSavePath() override { return path; }
    void ShowMessage(const std::string& text, const std::string& caption) override
    {
        // The result already says it failed.
        std::string line = caption.starts_with("Error") ? text : caption + ": " + text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        messages.push_back(line);
    }
    void PresentView() override { }
};

// Everything one worker holds: its renderer and a scratch folder for the run log.
class Worker {
public:
    explicit Worker(const BatchJob& job)
        : m_job(job)
    {
        // Cannot outlive the process: removed on an interrupt, or after a SIGKILL by the next
        // batch's worker.
        foundation::SetStartFolder(m_scratchFolder.Path());
    }

    BatchResult Export(std::size_t index) { return {index, Make(index)}; }

private:
    using Saved = foundation::Refusable<std::string>;

    // The painting file saved for picture `index`, or why not.
    Saved Make(std::size_t index)
    {
        const BatchPicture& picture = m_job.pictures[index];
        // A save logs a hundred lines: written together at its end, not a file open apiece.
        const foundation::LogBatch lines;
        m_host.messages.clear();
        m_host.path = picture.output;
        // A FIFO or a device would hold the reader until something writes to it.
        if (!foundation::FileSystem::IsRegularFile(picture.path))
            return Saved::Refuse("not a file");
        // Decoded only as large as the painting needs (a photo's JPEG at an eighth, mostly);
        // zoomed in, the crop takes a smaller part of it.
        const screen::Size least = painting::AutoresizeLeastSize(m_job.design.style);
        const float zoom = std::max(m_job.framing.zoom, 1.0f);
        picture::PictureResult<picture::Picture> loaded =
            picture::LoadPictureFile(picture.path, m_job.codecLibrary, picture::kWorkingPicturePixels,
                                     QSize(int(std::ceil(least.width * zoom)), int(std::ceil(least.height * zoom))));
        if (!loaded)
            return Saved::Refuse(picture::ProblemText(loaded.Reason()));
        painting::PaintingSpec design = m_job.design;
        if (m_job.titlesFromNames)
            design.catalog.title = TitleFromName(picture.path);
        return Save(*loaded, design);
    }

    Saved Save(const picture::Picture& picture, painting::PaintingSpec& design)
    {
        const foundation::Refusable<platform::Surface> fitted = FitPicture(picture, design, m_job.framing);
        if (!fitted)
            return Saved::Refuse(fitted.Reason());
        const std::string templatePath =
            m_job.templatePath.empty() ? exporter::TemplatePathIn(m_job.programFolder) : m_job.templatePath;
        const exporter::Placement placement{.replaceCaseVariants = m_job.replace, .keepExisting = !m_job.replace};
        const exporter::ExportOutcome outcome = exporter::SavePainting(
            design, &*fitted, m_job.programFolder, templatePath, m_scene, m_host, placement);
        if (outcome.saved)
            return m_host.path;
        std::string why;
        for (const std::string& message : m_host.messages)
            why += (why.empty() ? "" : "; ") + message;
        return Saved::Refuse(why.empty() ? "the save failed" : why);
    }

    const BatchJob& m_job;
    foundation::ScratchFolder m_scratchFolder{"pictoria-export"};
    BatchHost m_host;
    render::Scene m_scene{screen::kScreenSize.width, screen::kScreenSize.height};  // as the wizard's
};

void RunWorker(const BatchJob& job, std::atomic<int>& next, const std::function<void(const BatchResult&)>& report)
{
    // The export only draws into images: no display platform to load, and none whose font
    // database reads the whole font configuration on its way out. A worker forked from the
    // wizard has the wizard's application already.
    static int argc = 1;
    static char name[] = "pictoria";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(argc, argv);
    Worker worker(job);
    const int count = static_cast<int>(job.pictures.size());
    for (int index = next.fetch_add(1); index < count; index = next.fetch_add(1))
        report(worker.Export(static_cast<std::size_t>(index)));
}

// One line a worker sends for a picture: "index ok|fail message".
void SendResult(int line, const BatchResult& result)
{
    std::string text = std::to_string(result.index) + (result.saved ? " ok " + *result.saved : " fail " + result.saved.Reason());
    std::replace(text.begin(), text.end(), '\n', ' ');
    text += '\n';
    // One line stays below the size that a pipe writes in one piece.
    if (text.size() > PIPE_BUF)
        text = text.substr(0, PIPE_BUF - 1) + '\n';
    [[maybe_unused]] ssize_t written = ::write(line, text.data(), text.size());
}

std::optional<BatchResult> ParseResult(const std::string& line, std::size_t count)
{
    const std::size_t space = line.find(' '), second = line.find(' ', space + 1);
    if (space == std::string::npos || second == std::string::npos)
        return std::nullopt;
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + space, index);
    if (error != std::errc{} || end != line.data() + space || index >= count)
        return std::nullopt;
    using Saved = foundation::Refusable<std::string>;
    std::string text = line.substr(second + 1);
    return BatchResult{index, line.compare(space + 1, 3, "ok ") == 0 ? Saved(std::move(text))
                                                                       : Saved::Refuse(std::move(text))};
}

std::atomic<int>& Counter(void* memory) { return *static_cast<std::atomic<int>*>(memory); }

}  // namespace

foundation::Refusable<platform::Surface> FitPicture(const picture::Picture& picture, painting::PaintingSpec& design,
                                                    const painting::Framing& framing)
{
    using Result = foundation::Refusable<platform::Surface>;
    const QImage& image = picture.image;
    if (image.width() <= 0 || image.height() <= 0)
        return Result::Refuse("the picture has no pixels");
    // Laid out at the picture's working size: a picture decoded smaller still makes the
    // painting the wizard makes of it.
    const QSize layout = picture.workingSize.isEmpty() ? image.size() : picture.workingSize;
    std::optional<platform::Surface> surface =
        painting::AutoresizedPicture(image, design, framing, screen::Size{layout.width(), layout.height()});
    if (!surface)
        return Result::Refuse(picture::ProblemText(picture::PictureProblem::TooLarge));
    return std::move(*surface);
}

std::string TitleFromName(const std::string& path) { return fs::path(path).stem().string(); }

std::vector<BatchRefusal> PlanBatch(BatchJob& job, std::span<const std::string> pictures,
                                    std::span<const std::string> names)
{
    std::vector<BatchRefusal> refused;
    std::vector<std::string> stems, planned;
    const std::size_t before = job.pictures.size();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string stem = fs::path(pictures[i]).stem().string();
        auto same = std::find_if(stems.begin(), stems.end(),
                                 [&](const std::string& other) { return foundation::EqualNoCase(other, stem); });
        const std::string wanted = stem + ".iff";
        std::error_code error;
        std::string problem, name = wanted, note;
        if (!fs::exists(pictures[i], error))
            problem = "the file does not exist";
        else if (same != stems.end())
            problem = "would replace the painting made from " + job.pictures[before + static_cast<std::size_t>(same - stems.begin())].name;
        else if (!job.replace && (name = exporter::FreeFileName(job.out, wanted, planned)).empty())
            problem = wanted + " and the next thousand names are taken in " + job.out;
        else if (name != wanted)
            note = wanted + " exists and was kept";
        else if (job.replace && fs::exists(fs::path(job.out) / wanted, error))
            note = "replaced";
        if (!problem.empty()) {
            refused.push_back({names[i], problem});
            continue;
        }
        stems.push_back(stem);
        planned.push_back(name);
        job.pictures.push_back({pictures[i], names[i], (fs::path(job.out) / name).string(), note});
    }
    return refused;
}

void RunBatchHere(const BatchJob& job, const std::function<void(const BatchResult&)>& report)
{
    std::atomic<int> next{0};
    RunWorker(job, next, report);
}

BatchProcesses::BatchProcesses(const BatchJob& job, int jobs)
    : m_job(job)
    , m_reported(job.pictures.size(), false)
{
    void* shared =
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    int lines[2];
    if (shared == MAP_FAILED)
        return;
    m_next = shared;
    if (::pipe2(lines, O_CLOEXEC) != 0)
        return;
    new (m_next) std::atomic<int>(0);
    // Threads do not cross a fork: a worker would hand its picture scaling to the pool's
    // threads, which exist only in this process, and wait for ever. With the pool's threads
    // ended first, a worker starts threads of its own.
    QThreadPool::globalInstance()->waitForDone();
    for (int j = 0; j < jobs; ++j) {
        const pid_t pid = foundation::ForkWorker();
        if (pid == 0) {
            ::close(lines[0]);
            RunWorker(job, Counter(m_next), [&](const BatchResult& result) { SendResult(lines[1], result); });
            ::_exit(0);
        }
        if (pid > 0)
            m_workers.push_back(pid);
    }
    ::close(lines[1]);
    m_lines = lines[0];
}

BatchProcesses::~BatchProcesses()
{
    Stop();
    Finish([](const BatchResult&) { });
    if (m_next)
        ::munmap(m_next, sizeof(std::atomic<int>));
}

bool BatchProcesses::Collect(int timeoutMilliseconds, const std::function<void(const BatchResult&)>& report)
{
    if (m_lines < 0)
        return false;
    pollfd ready{m_lines, POLLIN, 0};
    const int polled = ::poll(&ready, 1, timeoutMilliseconds);
    if (polled == 0 || (polled < 0 && errno == EINTR))
        return true;
    char buffer[4096];
    const ssize_t got = polled < 0 ? -1 : ::read(m_lines, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
        return true;
    if (got <= 0) {
        ::close(m_lines);
        m_lines = -1;
        return false;
    }
    m_pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos; m_pending.erase(0, end + 1)) {
        if (const std::optional<BatchResult> result = ParseResult(m_pending.substr(0, end), m_reported.size())) {
            m_reported[result->index] = true;
            report(*result);
        }
    }
    return true;
}

void BatchProcesses::Stop()
{
    if (m_next)
        Counter(m_next).store(INT_MAX / 2);
}

std::vector<std::size_t> BatchProcesses::Finish(const std::function<void(const BatchResult&)>& report)
{
    while (Collect(-1, report)) {
    }
    for (pid_t pid : m_workers) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        foundation::ForgetWorker(pid);
    }
    m_workers.clear();
    std::vector<std::size_t> left;
    for (std::size_t i = 0; i < m_reported.size(); ++i)
        if (!m_reported[i])
            left.push_back(i);
    m_reported.assign(m_reported.size(), true);
    return left;
}

}  // namespace batch
