// Arbitrary bytes as the save's template: copied into a new object, then the steps on
// either side of the capture run on it with small made-up views. Nothing reads or writes
// outside the files' bytes, and a save reported done reads back with all its frames.
#include "export/pipeline/ExportHost.h"
#include "export/pipeline/ExportObject.h"
#include "foundation/RunLog.h"
#include "fuzz/ScratchFolder.h"
#include "iff/ResFile.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Answers every question with nothing and shows nothing, so the preparation and store steps run
// without anyone to answer them.
class QuietHost : public exporter::ExportHost {
public:
    std::optional<std::string> AskSavePath() override { return std::nullopt; }
    void ShowMessage(const std::string&, const std::string&) override { }
    void PresentView() override { }
};

exporter::ExportJob SmallViews()
{
    exporter::ExportJob job;
    // For view k, zoom is k / rotationCount and rotation is k % rotationCount. With a
    // rotationCount of 4, k = 5 gives zoom 1 and rotation 1, so the box is {300, 100, 7, 5}. The
    // "+ 1" keeps the last field at least 1 even once 8 >> zoom reaches 0.
    for (int k = 0; k < job.ViewCount(); ++k) {
        const int zoom = k / job.rotationCount, rotation = k % job.rotationCount;
        job.boxes[static_cast<size_t>(k)] = {300, 100, (12 >> zoom) + rotation, (8 >> zoom) + 1};
    }
    return job;
}

// Sized from the strip layout of the job's boxes. Pixel i holds i % colours, so every pixel names
// an existing palette entry. With 7 colours the pixels run 0..6 and repeat. Entry c is (c, 2c, 3c,
// 0), cut to a byte.
exporter::ViewStrip Strip(const exporter::ExportJob& job, int colours)
{
    const exporter::StripLayout layout = exporter::LayOutStrip(job.boxes);
    exporter::ViewStrip strip{exporter::Bitmap8(layout.width, layout.height, 0), {}};
    for (size_t i = 0; i < strip.bitmap.bits.size(); ++i)
        strip.bitmap.bits[i] = static_cast<uint8_t>(i % static_cast<size_t>(colours));
    for (int c = 0; c < colours; ++c)
        strip.colours.push_back({static_cast<uint8_t>(c), static_cast<uint8_t>(2 * c), static_cast<uint8_t>(3 * c), 0});
    return strip;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so the folder is made once per process and reused by every run.
    static const std::string folder = ScratchFolder("template-fuzz");
    static const std::string templatePath = folder + "/template.iff", objectPath = folder + "/object.iff";
    foundation::SetStartFolder(folder);
    foundation::StartLog("Log Started");
    // The template is rewritten from the input on each run. Empty input leaves an empty file,
    // since the write is skipped.
    if (FILE* out = std::fopen(templatePath.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    // Removed so the clone does not meet the previous run's object.
    std::remove(objectPath.c_str());

    // The callback returns one constant on every call, so the same input takes the same path each
    // time.
    exporter::ObjectCloner cloner([] { return 0x5EEDu; });
    cloner.SetObjectName("Fuzz");
    if (cloner.CreateFromTemplate(templatePath, objectPath) != iff::kNoError)
        return 0;

    exporter::ExportJob job = SmallViews();
    QuietHost host;
    bool done = false;
    {
        // Scoped so the object is closed before it is opened again below.
        iff::IFFResFile2 object;
        if (object.Open(objectPath) != iff::kNoError)
            return 0;
        // StoreViews runs only when PrepareObject succeeded. It gets two strips, one of 7 colours
        // and one of 256.
        done = exporter::PrepareObject(object, job, exporter::ExportRequest{}, host)
            && exporter::StoreViews(object, job, Strip(job, 7), Strip(job, 256));
        // Close is called before `done` is tested, so it runs even after a failed step. A failed
        // close also makes the run not done.
        done = object.Close() == iff::kNoError && done;
    }
    if (!done)
        return 0;
    iff::IFFResFile2 again;
    if (again.Open(objectPath) != iff::kNoError)
        std::abort();
    // A save reported done must hold one sprite frame per view.
    const foundation::Refusable<uint32_t> frames = exporter::GetSpriteFrameCount(again, job.baseId);
    if (!frames || *frames != static_cast<uint32_t>(job.ViewCount()))
        std::abort();
    again.Close();
    return 0;
}
