// The hostile object files (HostileFiles.h), each with an object definition so that listing
// goes on to its sprite, through `pictoria-cli list` and through the thumbnail code in a
// process of its own: every run finishes, and each file is listed with its reason or its
// thumbnail. Wall time and peak memory are printed for the record, not asserted.

#include "BuildPaths.h"
#include "HostileFiles.h"
#include "ProgramRun.h"
#include "saved/PaintingList.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Listed {
    const char* file;       // the hostile file's name in HostileFiles()
    unsigned frames;        // the frame count listed
    const char* reason;     // why the painting is damaged; empty when it is whole
};
const Listed kListed[] = {
    {"shared frames", 4000, ""},
    {"a frame table of 100,000 shared frames", 100000, "Its picture is broken: the sprite claims 100000 frames; at most 4096 are read."},
    {"a frame count past the file", 0, "Its picture is broken: the sprite's frame table does not fit in its"},
    {"a frame stating a huge size", 12,
     "Its picture is broken: the sprite's front view states 65535 by 65535 pixels; at most 1048576 are drawn."},
    {"a palette claim past the file", 12, ""},
    {"a draw group claiming huge counts", 12, ""},
};

struct Described {
    bool finished = false;
    std::string line;  // "frames|reason|thumbnail width"
    double seconds = 0;
    long peakKiB = 0;
};

// DescribePainting in a child process, so that its time and peak memory are its own and a
// runaway cannot take the test with it.
Described DescribeApart(const std::string& path)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        const saved::PaintingEntry entry = saved::DescribePainting(path);
        const std::string line = std::to_string(entry.frameCount) + "|" + entry.damage + "|"
            + std::to_string(entry.thumbnail ? entry.thumbnail->width : 0);
        [[maybe_unused]] auto written = ::write(pipe[1], line.data(), line.size());
        ::_exit(entry.Readable() ? 0 : 1);
    }
    ::close(pipe[1]);
    Described described;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        described.line.append(buffer, size_t(got));
    ::close(pipe[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    described.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    described.peakKiB = usage.ru_maxrss;
    described.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return described;
}

}  // namespace

TEST(HostileList, EveryFileIsListedWithItsReason)
{
    const TempFolder temp("pictoria-hostile-list");
    ASSERT_FALSE(temp.Path().empty());
    const fs::path folder = temp.Path();
    const std::string cli = std::string(PICTORIA_PROGRAM_DIR) + "/pictoria-cli";
    const std::vector<hostile::HostileFile> files = hostile::HostileFiles();
    ASSERT_EQ(files.size(), std::size(kListed));

    struct rusage self {};
    ::getrusage(RUSAGE_SELF, &self);
    std::printf("the thumbnail code runs in a child of this process, which held %.1f MiB when it forked\n",
                self.ru_maxrss / 1024.0);
    std::printf("%-42s %-12s %7s %9s\n", "file", "reader", "seconds", "peak MiB");
    for (size_t i = 0; i < files.size(); ++i) {
        const Listed& expected = kListed[i];
        SCOPED_TRACE(expected.file);
        ASSERT_EQ(files[i].name, std::string(expected.file));
        // One file per folder, so that each run's figures are the file's own.
        const fs::path own = folder / std::to_string(i);
        fs::create_directories(own);
        const std::string path = (own / "hostile.iff").string();
        hostile::Write(files[i], path, true);

        const hostile::ProgramRun table = hostile::RunProgram({cli, "list", own.string()}, folder / "out.txt");
        const hostile::ProgramRun json = hostile::RunProgram({cli, "list", "--json", own.string()}, folder / "out.txt");
        const Described described = DescribeApart(path);
        std::printf("%-42s %-12s %7.3f %9.1f\n", expected.file, "list", table.seconds, table.peakKiB / 1024.0);
        std::printf("%-42s %-12s %7.3f %9.1f\n", expected.file, "list --json", json.seconds, json.peakKiB / 1024.0);
        std::printf("%-42s %-12s %7.3f %9.1f\n", expected.file, "thumbnail", described.seconds,
                    described.peakKiB / 1024.0);

        ASSERT_TRUE(table.finished && json.finished && described.finished) << table.output;
        EXPECT_EQ(table.status, 0) << table.output;
        char row[64];
        std::snprintf(row, sizeof row, "  %6u  Hostile", expected.frames);  // after the sprite's id
        EXPECT_NE(table.output.find("hostile.iff    125  "), std::string::npos) << table.output;
        EXPECT_NE(table.output.find(row), std::string::npos) << table.output;
        EXPECT_NE(table.output.find(std::string("Hostile") + (*expected.reason ? " (damaged: " : "\n") + expected.reason),
                  std::string::npos)
            << table.output;

        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json.output));
        const QJsonObject entry = document["paintings"][0].toObject();
        EXPECT_EQ(entry["frames"].toInteger(), expected.frames) << json.output;
        EXPECT_TRUE(entry["thumbnailProblem"].toString().toStdString().starts_with(expected.reason)) << json.output;
        EXPECT_EQ(entry.contains("thumbnailProblem"), *expected.reason != 0) << json.output;

        EXPECT_TRUE(described.line.starts_with(std::to_string(expected.frames) + "|" + expected.reason))
            << described.line;
        EXPECT_EQ(described.line.ends_with("|0"), *expected.reason != 0) << described.line;
    }
    std::fflush(stdout);
}
