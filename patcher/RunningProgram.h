#pragma once

#include <string>

// Whether a process runs the program file at `path`: the same file, compared by device
// and inode, so a link or another spelling of the path counts too. Processes whose
// executable this user may not inspect are not seen.
bool ProgramIsRunning(const std::string& path);
