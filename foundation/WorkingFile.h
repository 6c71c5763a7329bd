#pragma once

#include "foundation/InterruptCleanup.h"

#include <cstdint>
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

// The exclusive lock of an existing file, for one read-change-replace cycle: two writers
// (processes or threads) of the same file take turns, and the second reads what the first put
// in place. Held on the file itself, so nothing is left beside it; a file replaced while the
// lock was awaited is followed to its new contents.
class FileLock {
public:
    enum class Outcome { Locked, Missing, Busy };
    // Waits up to about `patienceMs` for another writer to finish. Where the file system has
    // no locks, Locked without one.
    explicit FileLock(const std::string& path, int patienceMs = 15000);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    Outcome Result() const { return m_outcome; }

private:
    int m_handle = -1;
    Outcome m_outcome = Outcome::Missing;
};

class WorkingFile {
public:
    // Also removes what a process killed outright left beside `chosenPath`.
    explicit WorkingFile(const std::string& chosenPath);
    ~WorkingFile();
    WorkingFile(const WorkingFile&) = delete;
    WorkingFile& operator=(const WorkingFile&) = delete;

    const std::string& Path() const { return m_path; }

    // Takes the chosen file's lock before its contents are read, held until this object
    // goes; PlaceAs then replaces what was read and nothing newer. Missing or Busy as
    // FileLock says (Busy: another writer did not finish in time).
    FileLock::Outcome LockChosen(const std::string& chosenPath);
    // Puts the working file in place of `chosenPath`, replacing it (under its lock: the one
    // LockChosen took, or one taken for the moment of the replace).
    bool PlaceAs(const std::string& chosenPath);
    // Puts it at `chosenPath` only while no file has that name; false, and nothing
    // replaced, when one appeared meanwhile (FileSystem::LastWriteError() is EEXIST).
    bool PlaceAsNew(const std::string& chosenPath);

    // After a failed write: the reason in words when the disk is full, with how much the file
    // needs (`needed` bytes, 0 when unknown) and what is free, the working file's own bytes
    // counted as free; none when the disk is not the reason.
    std::optional<std::string> DiskFullReason(std::uint64_t needed) const;

private:
    std::string m_path;
    bool m_placed = false;
    std::optional<FileLock> m_lock;
    std::optional<RemovedOnInterrupt> m_guard;
};

}  // namespace foundation
