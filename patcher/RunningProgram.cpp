#include "RunningProgram.h"

#include <cctype>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

bool ProgramIsRunning(const std::string& path)
{
    struct stat program { };
    if (::stat(path.c_str(), &program) != 0)
        return false;
    const std::unique_ptr<DIR, int (*)(DIR*)> processes(::opendir("/proc"), ::closedir);
    if (!processes)
        return false;
    while (const dirent* entry = ::readdir(processes.get())) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
            continue;
        // The link names the file the process was started from, even when that name
        // has since been replaced.
        const std::string executable = std::string("/proc/") + entry->d_name + "/exe";
        struct stat running { };
        if (::stat(executable.c_str(), &running) == 0 && running.st_dev == program.st_dev
            && running.st_ino == program.st_ino)
            return true;
    }
    return false;
}
