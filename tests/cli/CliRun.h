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

// `environment` goes before the program on the shell's line ("env -u NAME", "X=1").
inline CliRun RunCliIn(const std::filesystem::path& folder, const std::string& arguments,
                       const std::string& environment = "")
{
    const std::string command = "cd '" + folder.string() + "' && " + environment
        + " '" PICTORIA_PROGRAM_DIR "/pictoria-cli' " + arguments + " 2>&1 </dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer;
    while (size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
