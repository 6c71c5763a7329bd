/*
 * Sets up shared ground for the export pipeline tests. A fixture builds a 700 by 560 scene, loads
 * a style's default picture into a framed painting, fills an export request and sends the run log
 * to a temporary folder of the test's own. Tests call Export with a template path, and the
 * pipeline talks back through RecordingHost: its answer stands for the save-as dialog, and its
 * messages and presented count record what the user would see. Free helpers read files and IFF
 * resources back so tests can compare bytes. SetUp must run first, since Path, Log, Files,
 * LoadStyle and Export rely on the folder and scene it makes.
 */
#pragma once

#include "BuildPaths.h"
#include "export/pipeline/ExportHost.h"
#include "export/pipeline/ExportObject.h"
#include "foundation/RunLog.h"
#include "iff/MemoryHandle.h"
#include "iff/ResFile.h"
#include "render/CD3DGraphics.h"
#include "render/Scene.h"
#include "painting/PaintingScene.h"
#include "screen/SurfaceLoading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// Answers the save-as dialog with a path (or cancels) and records what the user is shown.
class RecordingHost : public exporter::ExportHost {
public:
    // An empty answer stands for a cancelled dialog; SetUp sets it to painting.iff in the test
    // folder.
    std::optional<std::string> answer;
    std::vector<std::string> messages;  // "caption|text"
    int presented = 0;

    std::optional<std::string> AskSavePath() override { return answer; }
    void ShowMessage(const std::string& text, const std::string& caption) override
    {
        messages.push_back(caption + "|" + text);
    }
    // Counts each view the pipeline hands back for showing.
    void PresentView() override { ++presented; }
};

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector rather than an error.
    return {std::istreambuf_iterator<char>(file), {}};
}

// Two saved objects alike but for the 4-byte identifier each save draws.
inline testing::AssertionResult SameApartFromIdentifier(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    // first starts past the end, so when no byte differs the check below passes; last ends on the
    // final differing index.
    size_t first = a.size(), last = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            first = std::min(first, i);
            last = i;
        }
    // Differences must fit a 4-byte window: bytes differing at 10 and 13 give 3 and pass, while
    // bytes differing at 10 and 14 give 4 and fail.
    if (first < a.size() && last - first >= 4)
        return testing::AssertionFailure() << "bytes differ from " << first << " to " << last;
    return testing::AssertionSuccess();
}

// The shipped Square style with its default picture, on an offscreen 700 by 560 display;
// the run log goes to a folder of the test's own.
// Members are public: the failure table's cases prepare their templates through them.
class PipelineFixture : public testing::Test {
public:
    void SetUp() override
    {
        // The folder is named after the test so tests don't share files; removing it first clears
        // whatever an earlier run left.
        folder = std::filesystem::temp_directory_path()
            / ("pictoria-save-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        foundation::SetStartFolder(folder.string());
        // The scene must exist before LoadStyle, which builds the painting into its graphics.
        scene = std::make_unique<render::Scene>(700, 560);
        LoadStyle("Square");
        // A fixed identifier source, so every save in a test draws the same identifier.
        request.identifiers = [] { return 0x12345678u; };
        request.catalog.title = "Harbour at dusk";
        request.catalog.description = "Boats.\r\nLights on the water.\r\n";
        request.catalog.price = 250;
        host.answer = Path("painting.iff");
    }
    void TearDown() override
    {
        // The scene goes before the folder is removed, and the start folder set in SetUp is
        // cleared.
        scene.reset();
        foundation::SetStartFolder("");
        std::filesystem::remove_all(folder);
    }

    static std::string ProgramFolder() { return PICTORIA_PROGRAM_DIR; }

    // The style with its default picture as Autoresize leaves it, in a gold frame.
    void LoadStyle(const std::string& style)
    {
        design = painting::kDefaultPainting;
        painting::ApplyStyle(design.style, ProgramFolder(), style);
        design.colourIndex = 5;
        std::optional<platform::Surface> fitted =
            painting::AutoresizedPicture(screen::ReadBitmapFile(ProgramFolder() + "/" + style + "/Default.bmp"), design);
        // A failed ASSERT returns from LoadStyle only, leaving picture and scene as they were.
        ASSERT_TRUE(fitted);
        picture = std::move(*fitted);
        EXPECT_TRUE(painting::BuildPaintingScene(scene->Graphics(), design, &picture, ProgramFolder()).problems.empty());
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    // The run log's lines.
    std::vector<std::string> Log() const
    {
        std::vector<uint8_t> bytes = ReadBytes(folder / "PICT_Log.txt");
        std::vector<std::string> lines;
        std::string text(bytes.begin(), bytes.end());
        // Only lines ended by \r\n are kept: "a\r\nb\r\n" gives a and b, while "a\r\nb" gives only
        // a. A missing log gives no lines.
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    bool Logged(const std::string& line) const
    {
        std::vector<std::string> lines = Log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Files of the folder other than the run log.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename() != "PICT_Log.txt")
                names.push_back(entry.path().filename().string());
        // Sorted so that comparisons don't depend on directory order.
        std::sort(names.begin(), names.end());
        return names;
    }

    // A copy of the shipped template in the test's folder, changed by `edit` while open.
    std::string TemplateCopy(const std::function<void(iff::IFFResFile2&)>& edit)
    {
        const std::string path = Path("template.iff");
        // Overwriting lets one test make several copies in turn.
        std::filesystem::copy_file(ProgramFolder() + "/EWPaintingTemplate.iff", path,
                                   std::filesystem::copy_options::overwrite_existing);
        iff::IFFResFile2 file;
        EXPECT_EQ(file.Open(path), iff::kNoError);
        edit(file);
        EXPECT_EQ(file.Close(), iff::kNoError);
        return path;
    }

    exporter::ExportOutcome Export(const std::string& templatePath)
    {
        // The job is reset on each call so nothing from an earlier export carries over.
        job = {};
        job.templatePath = templatePath;
        // The holder goes back to the origin before every export, so each one starts from the same
        // placement.
        scene->Graphics().SetPosition(render::kHolderSlot, render::kRootSlot, 0, 0, 0);
        return exporter::ExportObject(job, request, *scene, host);
    }

    static inline const painting::ViewAngles kView = painting::kDefaultPainting.viewAngles;
    std::unique_ptr<render::Scene> scene;
    painting::PaintingSpec design;
    platform::Surface picture;
    std::filesystem::path folder;
    exporter::ExportRequest request;
    exporter::ExportJob job;
    RecordingHost host;
};

// The payload of a resource, copied out of the file.
inline std::optional<std::vector<uint8_t>> ReadResource(const std::string& path, uint32_t type, int16_t id)
{
    iff::IFFResFile2 file;
    if (file.Open(path) != iff::kNoError)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> payload;
    // An unopenable file and a missing resource both give nullopt; the handle is released before
    // the file is closed.
    if (iff::Handle handle = file.GetResource(type, id)) {
        auto bytes = iff::HandleBytes(handle);
        payload.emplace(bytes.begin(), bytes.end());
        file.ReleaseAndDispose(handle);
    }
    file.Close();
    return payload;
}

inline void RemoveResource(iff::IFFResFile2& file, uint32_t type, int16_t id)
{
    iff::Handle handle = file.GetResource(type, id);
    // A failed ASSERT here ends only this helper, and the caller's test goes on.
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(file.RemoveResource(handle), iff::kNoError);
}
