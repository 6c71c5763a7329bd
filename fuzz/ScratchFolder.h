#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

// A folder of this fuzzer process's own for the files a target writes each run, in memory
// where the machine has it: every flush of a resource file syncs, which on disk holds a
// target to a few dozen runs a second.
inline std::string ScratchFolder(const std::string& name)
{
    const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    const std::string folder = base + "/pictoria-" + name + "-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    return folder;
}
