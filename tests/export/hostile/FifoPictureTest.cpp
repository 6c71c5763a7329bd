// A picture or template path that names a FIFO: opening its read side waits for a writer
// that never comes. The export refuses such paths ("not a file") and goes on with the rest.

#include "BuildPaths.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

}  // namespace

// Three FIFOs in a fresh folder go to the real command-line program twice: once as the two
// pictures, once as the template. RunProgram's watchdog turns an open that blocks into a failed
// `finished` check instead of a stalled suite.
TEST(FifoPaths, TheExportRefusesThemAtOnce)
{
    // The process id and a random number give each run its own folder.
    const fs::path folder = fs::temp_directory_path() / ("pictoria-fifo-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    // A nonzero return stops the test at once, because both runs below need all three pipes.
    for (const char* name : {"photo.jpg", "scan.bmp", "template.iff"})
        ASSERT_EQ(::mkfifo((folder / name).c_str(), 0600), 0) << name;
    const std::string cli = std::string(PICTORIA_PROGRAM_DIR) + "/pictoria-cli";
    const std::string out = (folder / "out").string();

    // Exit status 1 with a refusal for each of the two pictures shows the export reported the
    // first pipe and went on to the second.
    const hostile::ProgramRun pictures = hostile::RunProgram(
        {cli, "export", "--jobs", "1", "--out", out, (folder / "photo.jpg").string(), (folder / "scan.bmp").string()},
        folder / "output.txt");
    ASSERT_TRUE(pictures.finished) << pictures.output;
    EXPECT_EQ(pictures.status, 1) << pictures.output;
    EXPECT_NE(pictures.output.find("photo.jpg: error: not a file"), std::string::npos) << pictures.output;
    EXPECT_NE(pictures.output.find("scan.bmp: error: not a file"), std::string::npos) << pictures.output;

    // This run reuses `out` and output.txt; RunProgram opens the output file with O_TRUNC, so only
    // this run's text is searched. Its refusal has no "error:" between the name and "not a file".
    const hostile::ProgramRun templateRun =
        hostile::RunProgram({cli, "export", "--jobs", "1", "--template", (folder / "template.iff").string(), "--out",
                             out, (folder / "scan.bmp").string()},
                            folder / "output.txt");
    ASSERT_TRUE(templateRun.finished) << templateRun.output;
    EXPECT_EQ(templateRun.status, 1) << templateRun.output;
    EXPECT_NE(templateRun.output.find("template.iff: not a file"), std::string::npos) << templateRun.output;

    // The error_code overload reports a failed removal instead of throwing, and the test does not
    // check it.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
