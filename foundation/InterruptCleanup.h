#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Working files and scratch folders that must not outlive the process that made them.
// Ctrl+C (SIGINT), SIGTERM and SIGHUP remove what is registered, pass the signal on to the
// worker processes and wait for them, and then end the process by that same signal. What a
// SIGKILL leaves behind is removed by the next process that looks, once its owner is gone.

namespace foundation {

// Once per process; later calls do nothing. The thread that installs is the one that
// cleans up: a signal taken by any other thread is handed to it, so the work it does is
// stopped while its files are removed.
void InstallInterruptCleanup();

// While it lives, the file or folder (with everything in it) is removed should the process
// be interrupted. Register before the file is made, so no moment leaves it unguarded.
class RemovedOnInterrupt {
public:
    explicit RemovedOnInterrupt(std::string_view path);
    ~RemovedOnInterrupt();
    RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
    RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

private:
    int m_slot = -1;  // -1: every slot was taken; then only the next run's sweep removes it
};

// A folder of this process's own in the temporary folder, named <prefix>-<pid>-XXXXXX: removed
// with what it holds when this object goes or the process is interrupted, and, should a
// SIGKILL leave it, by the next ScratchFolder of the same prefix. Before it makes its own it
// clears those of processes that no longer run. Path() is empty when none could be made.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::optional<RemovedOnInterrupt> m_guard;
};

// The process id in a name made as <prefix>-<pid>-<anything>; none for other names.
std::optional<pid_t> OwnerOfScratchName(std::string_view prefix, std::string_view name);

// fork(), with no moment in which an interrupt reaches the parent but not the child: the
// parent passes interrupts on to the new process from its first instant and waits for it
// to end; the child passes on nothing and keeps none of its parent's registrations' duty
// beyond its own (it removes what it registers itself). As fork(): 0 in the child.
pid_t ForkWorker();
// The child has ended and been waited for: nothing more is passed on to it.
void ForgetWorker(pid_t pid);

// True while a process with this id exists (also one we may not signal).
bool ProcessRuns(pid_t pid);

// Removes the entries of `folder` whose owner, as `ownerOf` reads it from the name, is a
// process that no longer runs (never this process). Gives how many were removed.
int RemoveLeftovers(const std::string& folder,
                    const std::function<std::optional<pid_t>(std::string_view name)>& ownerOf);

}  // namespace foundation
