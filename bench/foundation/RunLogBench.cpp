#include "foundation/RunLog.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

// The log is opened and closed for every line so nothing is lost in a crash; this is the
// price of one line, paid many times per export.
static void BM_WriteLogLine(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pictoria-runlog-bench";
    std::filesystem::create_directories(folder);
    foundation::SetStartFolder(folder.string());
    foundation::StartLog("Log Started");
    for (auto _ : state)
        foundation::WriteLog("Step changed to Step 4: Select Frame");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteLogLine);
