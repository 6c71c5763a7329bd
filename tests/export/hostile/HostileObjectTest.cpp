// Every command that looks into object files goes through the hostile files (HostileFiles.h)
// and must finish quickly and small, with a clear refusal where it refuses. Each run's wall time and peak memory are printed for the record; they are
// figures, not assertions.

#include "BuildPaths.h"
#include "HostileFiles.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace exporter;
using hostile::HostileFile;
using hostile::HostileFiles;
using hostile::kSpriteId;
using hostile::ProgramRun;
using hostile::RunProgram;
using hostile::Write;
namespace fs = std::filesystem;

namespace {

// One row of the table of expectations: for one command on one hostile file, the exit status and a
// piece of text the output must contain. `file` must equal HostileFile::name exactly, or the row
// never matches.
struct Expectation {
    const char* command;
    const char* file;
    int status;
    const char* says;  // a piece of the output
};

}  // namespace

// Each hostile file is written to disk, then run through preview, sprite, catalog and iff list by
// way of RunProgram and its 60-second watchdog. Catalog and iff list must succeed on every file.
// Preview and sprite are checked against the table, and only where it has a row.
TEST(HostileObjectFiles, EveryReaderFinishesSmallWithAClearRefusal)
{
    const fs::path folder =
        fs::temp_directory_path() / ("pictoria-hostile-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    const std::string cli = std::string(PICTORIA_PROGRAM_DIR) + "/pictoria-cli";

    // Files are named by index, hostile0.iff, hostile1.iff and so on, so the run loop can rebuild
    // each path from the same index.
    const std::vector<HostileFile> files = HostileFiles();
    for (size_t i = 0; i < files.size(); ++i)
        Write(files[i], (folder / ("hostile" + std::to_string(i) + ".iff")).string());

    // Per file (in the order above) and command: the exit status and what the output says.
    const Expectation expected[] = {
        {"preview", "shared frames", 1, "4000 frames would be"},
        {"sprite", "shared frames", 0, "frame 3999: the same as frame 0"},
        {"preview", "a frame table of 100,000 shared frames", 1, "claims 100000 frames; at most 4096 are read"},
        {"sprite", "a frame table of 100,000 shared frames", 1, "claims 100000 frames; at most 4096 are read"},
        {"preview", "a frame count past the file", 1, "claims 100000000 frames"},
        {"sprite", "a frame count past the file", 1, "claims 100000000 frames"},
        {"preview", "a frame stating a huge size", 1, "(some malformed)"},
        {"sprite", "a frame stating a huge size", 1, "frame 11: malformed"},
        {"preview", "a palette claim past the file", 0, "12 frames"},
        {"sprite", "a palette claim past the file", 0, "frame 11: the same as frame 0"},
        {"preview", "a draw group claiming huge counts", 0, "12 frames"},
        {"sprite", "a draw group claiming huge counts", 0, "12 frames"},
    };

    // The column widths match the per-run printf below. ru_maxrss is in kilobytes on Linux, so
    // dividing peakKiB by 1024 prints MiB.
    std::printf("%-42s %-8s %7s %9s\n", "file", "command", "seconds", "peak MiB");
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = (folder / ("hostile" + std::to_string(i) + ".iff")).string();
        // The sprite command writes into a folder named after the file's index, so runs never
        // share frame output; sheet.png is overwritten by each preview.
        const std::vector<std::vector<std::string>> commands = {
            {cli, "preview", path, (folder / "sheet.png").string()},
            {cli, "sprite", path, std::to_string(kSpriteId), (folder / ("frames" + std::to_string(i))).string()},
            {cli, "catalog", path},
            {cli, "iff", "list", path},
        };
        for (const auto& command : commands) {
            // Every failure report carries the file name and the command.
            SCOPED_TRACE(std::string(files[i].name) + ": " + command[1]);
            const ProgramRun run = RunProgram(command, folder / "output.txt");
            std::printf("%-42s %-8s %7.3f %9.1f\n", files[i].name, command[1].c_str(), run.seconds,
                        run.peakKiB / 1024.0);
            // A hang or crash ends the whole test here. Output is cut to 2000 characters so that a
            // runaway log cannot flood the report.
            ASSERT_TRUE(run.finished) << run.output.substr(0, 2000);
            // Catalog must still find the name "Hostile" that Write stores as catalog strings,
            // whatever the sprite, palette or draw groups hold.
            if (command[1] == "catalog") {
                EXPECT_EQ(run.status, 0) << run.output;
                EXPECT_NE(run.output.find("Hostile"), std::string::npos) << run.output;
            } else if (command[1] == "iff") {
                EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
            }
            // A linear scan of the table. Each (command, file) pair appears at most once, and
            // catalog and iff have no rows, so for them only the checks above apply.
            for (const Expectation& e : expected) {
                if (command[1] != e.command || std::string(files[i].name) != e.file)
                    continue;
                EXPECT_EQ(run.status, e.status) << run.output.substr(0, 2000);
                EXPECT_NE(run.output.find(e.says), std::string::npos) << run.output.substr(0, 2000);
            }
        }
    }
    // stdout is buffered, so the table is flushed here to reach the log in one piece.
    std::fflush(stdout);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// The same payloads go straight to DecodeSprite2 and ReadDrawGroupPayload, with no file and no
// process.
TEST(HostileObjectFiles, TheDecoderAndDrawGroupReaderRefuseInPlace)
{
    for (const HostileFile& file : HostileFiles()) {
        SCOPED_TRACE(file.name);
        auto sprite = DecodeSprite2(file.sprite);
        // A sprite that decodes must have cut its frame count to kMaxSprite2Frames. SharedFrames
        // points every offset at one byte position, so exactly one distinct frame may remain. A
        // refusal must carry a non-empty reason.
        if (sprite) {
            EXPECT_LE(sprite->FrameCount(), kMaxSprite2Frames);
            EXPECT_EQ(sprite->distinct.size(), 1u);  // every table points at one frame
        } else {
            EXPECT_FALSE(sprite.Reason().empty());
        }
        // Only one case carries draw groups, and its image count cannot fit in its 18 bytes, so
        // the reader must refuse it.
        if (!file.drawGroups.empty()) {
            EXPECT_FALSE(ReadDrawGroupPayload(file.drawGroups));
        }
    }
}
