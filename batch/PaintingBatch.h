#pragma once

#include "foundation/Refusable.h"
#include "painting/PaintingScene.h"
#include "painting/PaintingSpec.h"
#include "picture/PictureFormat.h"
#include "platform/display/Surface.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

class QImage;

// Many pictures made into paintings at once, each as the wizard's save makes one: fitted and
// cropped as Autoresize leaves it, framed as the design says, written into one folder. A
// painting already there is never replaced unless asked: the new one takes the next free name.
// The pictures are shared among worker processes (the export's memory handles and the
// renderer belong to a process), which take the next picture as they finish one.

namespace batch {

// The picture as the wizard's Autoresize leaves it (laid out at its working size), then zoomed and cropped as `framing`
// says, the design's picture size and crop set; otherwise why it cannot be.
foundation::Refusable<platform::Surface> FitPicture(const picture::Picture& picture, painting::PaintingSpec& design,
                                                    const painting::Framing& framing = {});

// One picture on its way.
struct BatchPicture {
    std::string path;    // absolute
    std::string name;    // as the user named it
    std::string output;  // the painting file it makes
    std::string note;    // what is worth saying of that name, if anything
};

struct BatchJob {
    painting::PaintingSpec design;  // crop and picture size aside, which each picture gives
    painting::Framing framing;      // from which they follow
    std::string programFolder;
    std::string codecLibrary;       // full path
    std::string templatePath;       // empty: the program folder's
    std::string out;                // absolute; the folder must exist
    bool replace = false;           // a painting of the same name may be replaced
    bool titlesFromNames = false;   // each painting titled after its picture's file name
    std::vector<BatchPicture> pictures;
};

// What became of one picture: the painting file saved, or why not.
struct BatchResult {
    std::size_t index = 0;  // into the job's pictures, or the refused list
    foundation::Refusable<std::string> saved;
};

// A picture left out before any work: its name as given and why.
struct BatchRefusal {
    std::string name;
    std::string why;
};

// Plans `pictures` (absolute paths, each with the name the user gave it) into the job's
// list: each gets its painting file. A missing picture is refused, and so is the later of two
// that would write one file; a name a file already takes is kept for that file unless the job
// replaces.
std::vector<BatchRefusal> PlanBatch(BatchJob& job, std::span<const std::string> pictures,
                                    std::span<const std::string> names);

// A painting's title made from its picture's file name: the name without its ending.
std::string TitleFromName(const std::string& path);

// Every picture in this process, one after another. A Qt application is made for the time it
// takes when there is none.
void RunBatchHere(const BatchJob& job, const std::function<void(const BatchResult&)>& report);

// `jobs` worker processes sharing the pictures. The results come in as they are made; after
// Stop no picture is started, the ones being made are finished. Ending waits for the workers.
class BatchProcesses {
public:
    BatchProcesses(const BatchJob& job, int jobs);
    ~BatchProcesses();
    BatchProcesses(const BatchProcesses&) = delete;
    BatchProcesses& operator=(const BatchProcesses&) = delete;

    // False when no worker could be started.
    bool Started() const { return !m_workers.empty(); }
    // The results that arrive within `timeoutMilliseconds` (-1: until one does or all are done)
    // go to `report`. False once every worker has finished and everything was read.
    bool Collect(int timeoutMilliseconds, const std::function<void(const BatchResult&)>& report);
    void Stop();
    // Reads what is left and waits for the workers. The pictures neither made nor refused, by
    // a worker that ended early or after Stop, are given back.
    std::vector<std::size_t> Finish(const std::function<void(const BatchResult&)>& report);

private:
    const BatchJob& m_job;
    void* m_next = nullptr;  // the shared counter of the next picture
    int m_lines = -1;        // the reading end of the workers' pipe
    std::vector<pid_t> m_workers;
    std::vector<bool> m_reported;
    std::string m_pending;
};

}  // namespace batch
