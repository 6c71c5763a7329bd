// Object files made to make a reader work without end: frame tables that point a thousand
// times at one frame or claim more frames than the file holds, frames and palettes that
// state sizes they do not hold, draw groups that claim huge counts. Every command that
// looks into object files must finish quickly and small, with a clear refusal where it
// refuses. Each run's wall time and peak memory are printed for the record; they are
// figures, not assertions.

#include "BuildPaths.h"
#include "ProgramRun.h"
#include "export/core/DrawGroupStorage.h"
#include "export/core/Sprite2.h"
#include "foundation/ByteIO.h"
#include "iff/MemoryHandle.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"
#include "iff/StringSet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace exporter;
using hostile::ProgramRun;
using hostile::RunProgram;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kTypeSprite2 = foundation::TypeCode("SPR2");
constexpr int16_t kSpriteId = 100;
constexpr uint32_t kPaletteId = 10;

void PutU32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A 64 by 64 frame with a painted diagonal.
Bytes DiagonalFrame()
{
    Bitmap8 colour(64, 64, 3), depth(64, 64, kTransparentDepth);
    for (int i = 0; i < 64; ++i)
        depth.RowFromTop(i)[i] = 100;
    const Rect16 whole{0, 0, 64, 64};
    return *EncodeSprite2Frame(colour.View(), depth.View(), whole, whole);
}

// `count` frame offsets, all pointing at one frame.
Bytes SharedFrames(uint32_t count, const Bytes& frame)
{
    Bytes payload(12 + 4 * size_t(count), 0);
    PutU32(payload, 0, kSprite2Version);
    PutU32(payload, 4, count);
    PutU32(payload, 8, kPaletteId);
    for (uint32_t k = 0; k < count; ++k)
        PutU32(payload, 12 + 4 * size_t(k), static_cast<uint32_t>(payload.size()));
    payload.insert(payload.end(), frame.begin(), frame.end());
    return payload;
}

Bytes Palette(uint32_t claimedCount, size_t colours)
{
    Bytes palt(iff::kPALTHeaderSize + 3 * colours, 0x40);
    PutU32(palt, 0, 0);
    PutU32(palt, 4, claimedCount);
    return palt;
}

struct HostileFile {
    const char* name;
    Bytes sprite;
    Bytes palette;
    Bytes drawGroups;  // none when empty
};

std::vector<HostileFile> HostileFiles()
{
    const Bytes frame = DiagonalFrame();
    const Bytes palette = Palette(256, 256);
    Bytes countPastFile = SharedFrames(4, frame);
    PutU32(countPastFile, 4, 100'000'000);
    Bytes hugeFrame = frame;
    hugeFrame[0] = hugeFrame[1] = hugeFrame[2] = hugeFrame[3] = 0xFF;  // 65535 by 65535
    // Version 20004 (wide counts), then an image count no payload can hold.
    Bytes drawGroups = {0x24, 0x4E, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    return {
        {"shared frames", SharedFrames(4000, frame), palette, {}},
        {"a frame table of 100,000 shared frames", SharedFrames(100'000, frame), palette, {}},
        {"a frame count past the file", countPastFile, palette, {}},
        {"a frame stating a huge size", SharedFrames(12, hugeFrame), palette, {}},
        {"a palette claim past the file", SharedFrames(12, frame), Palette(0xFFFFFFFF, 1), {}},
        {"a draw group claiming huge counts", SharedFrames(12, frame), palette, drawGroups},
    };
}

void Add(iff::IFFResFile2& file, uint32_t type, int16_t id, const Bytes& payload)
{
    iff::Handle handle = iff::NewHandle(static_cast<uint32_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), iff::HandleBytes(handle).begin());
    ASSERT_EQ(file.AddResource(handle, type, id, "hostile", false), iff::kNoError);
    ASSERT_EQ(file.ReleaseAndDispose(handle), iff::kNoError);
}

void Write(const HostileFile& hostile, const std::string& path)
{
    iff::IFFResFile2 file;
    ASSERT_EQ(file.Create(path), iff::kNoError);
    ASSERT_EQ(file.Open(path), iff::kNoError);
    Add(file, kTypeSprite2, kSpriteId, hostile.sprite);
    Add(file, iff::kTypePalette, static_cast<int16_t>(kPaletteId), hostile.palette);
    if (!hostile.drawGroups.empty())
        Add(file, kTypeDrawGroups, kSpriteId, hostile.drawGroups);
    ASSERT_EQ(iff::WriteCatalogStrings(file, iff::kCatalogStringsId, {"Hostile", "Made to break readers."}),
              iff::kNoError);
    ASSERT_EQ(file.Close(), iff::kNoError);
}

struct Expectation {
    const char* command;
    const char* file;
    int status;
    const char* says;  // a piece of the output
};

}  // namespace

TEST(HostileObjectFiles, EveryReaderFinishesSmallWithAClearRefusal)
{
    const fs::path folder =
        fs::temp_directory_path() / ("pictoria-hostile-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    const std::string cli = std::string(PICTORIA_PROGRAM_DIR) + "/pictoria-cli";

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

    std::printf("%-42s %-8s %7s %9s\n", "file", "command", "seconds", "peak MiB");
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = (folder / ("hostile" + std::to_string(i) + ".iff")).string();
        const std::vector<std::vector<std::string>> commands = {
            {cli, "preview", path, (folder / "sheet.png").string()},
            {cli, "sprite", path, std::to_string(kSpriteId), (folder / ("frames" + std::to_string(i))).string()},
            {cli, "catalog", path},
            {cli, "iff", "list", path},
        };
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(files[i].name) + ": " + command[1]);
            const ProgramRun run = RunProgram(command, folder / "output.txt");
            std::printf("%-42s %-8s %7.3f %9.1f\n", files[i].name, command[1].c_str(), run.seconds,
                        run.peakKiB / 1024.0);
            ASSERT_TRUE(run.finished) << run.output.substr(0, 2000);
            if (command[1] == "catalog") {
                EXPECT_EQ(run.status, 0) << run.output;
                EXPECT_NE(run.output.find("Hostile"), std::string::npos) << run.output;
            } else if (command[1] == "iff") {
                EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
            }
            for (const Expectation& e : expected) {
                if (command[1] != e.command || std::string(files[i].name) != e.file)
                    continue;
                EXPECT_EQ(run.status, e.status) << run.output.substr(0, 2000);
                EXPECT_NE(run.output.find(e.says), std::string::npos) << run.output.substr(0, 2000);
            }
        }
    }
    std::fflush(stdout);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

TEST(HostileObjectFiles, TheDecoderAndDrawGroupReaderRefuseInPlace)
{
    for (const HostileFile& file : HostileFiles()) {
        SCOPED_TRACE(file.name);
        auto sprite = DecodeSprite2(file.sprite);
        if (sprite) {
            EXPECT_LE(sprite->FrameCount(), kMaxSprite2Frames);
            EXPECT_EQ(sprite->distinct.size(), 1u);  // every table points at one frame
        } else {
            EXPECT_FALSE(sprite.Reason().empty());
        }
        if (!file.drawGroups.empty()) {
            EXPECT_FALSE(ReadDrawGroupPayload(file.drawGroups));
        }
    }
}
