#pragma once

#include "foundation/InterruptCleanup.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// A file being built beside the one it will replace, under a name the game does not load.
// It takes the chosen name only when finished (one data sync, then the rename); on every
// other way out, an interrupt included, it is removed and the chosen file stays as it was.

namespace foundation {

// The working name for `chosenPath`: in the same folder, ending in ".part"; `attempt`
// tells apart several tries.
std::string WorkingPathFor(const std::string& chosenPath, int attempt);
// The process that made a working file, read from its name; none for any other name.
std::optional<pid_t> WorkingFileOwner(std::string_view name);

class WorkingFile {
public:
    // Also removes what a process killed outright left beside `chosenPath`.
    explicit WorkingFile(const std::string& chosenPath);
    ~WorkingFile();
    WorkingFile(const WorkingFile&) = delete;
    WorkingFile& operator=(const WorkingFile&) = delete;

    const std::string& Path() const { return m_path; }
    bool PlaceAs(const std::string& chosenPath);

private:
    std::string m_path;
    bool m_placed = false;
    std::optional<RemovedOnInterrupt> m_guard;
};

}  // namespace foundation
