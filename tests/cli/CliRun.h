#pragma once

#include "BuildPaths.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>

// pictoria-cli run as a user runs it: from a folder of their own, its two output streams
// read together.

struct CliRun {
    int status;
    std::string output;
};

// The same, each stream read on its own: what scripts take from standard output.
struct CliStreams {
    int status;
    std::string out;
    std::string err;
};

inline CliRun RunShell(const std::string& command)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer;
    while (size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The shell's line that runs pictoria-cli with `arguments` in `folder`. `environment` goes
// before the program ("env -u NAME", "X=1").
inline std::string CliLine(const std::filesystem::path& folder, const std::string& arguments,
                           const std::string& environment = "")
{
    return "cd '" + folder.string() + "' && " + environment + " '" + PICTORIA_PROGRAM_DIR + "/pictoria-cli' " + arguments;
}

inline CliRun RunCliIn(const std::filesystem::path& folder, const std::string& arguments,
                       const std::string& environment = "")
{
    return RunShell(CliLine(folder, arguments, environment) + " 2>&1 </dev/null");
}

inline CliStreams RunCliApart(const std::filesystem::path& folder, const std::string& arguments)
{
    const std::filesystem::path errors = folder / ".stderr";
    const CliRun run = RunShell(CliLine(folder, arguments) + " 2>'" + errors.string() + "' </dev/null");
    std::string err;
    if (FILE* in = std::fopen(errors.c_str(), "rb")) {
        std::array<char, 512> buffer;
        while (size_t got = std::fread(buffer.data(), 1, buffer.size(), in))
            err.append(buffer.data(), got);
        std::fclose(in);
    }
    std::filesystem::remove(errors);
    return {run.status, run.output, err};
}
