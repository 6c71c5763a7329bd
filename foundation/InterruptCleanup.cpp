/*
 * Keeps fixed tables of paths to delete and worker pids to stop, plus a signal handler that acts
 * on them. Registrations change the tables with SIGINT, SIGTERM and SIGHUP blocked on the calling
 * thread, and the handler only reads fixed storage. When a signal lands on another thread, the
 * handler forwards it to the installing thread. That thread removes the registered paths, signals
 * and waits for the workers, and then raises the signal again with its default action. Leftovers
 * from killed processes carry their pid in their name; RemoveLeftovers deletes them once that pid
 * no longer runs.
 */
#include "foundation/InterruptCleanup.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace foundation {

namespace {

// Everything the handler reads is here, in fixed storage: it may not allocate or lock.
constexpr int kSlots = 16;
// Paths of this length or longer are not registered.
constexpr size_t kPathCapacity = 4096;
// A worker forked while all entries are taken is not tracked.
constexpr int kWorkers = 256;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct Slot {
    // Stored with release after the path is written, so the handler's acquire load never sees a
    // half-copied path.
    std::atomic<int> used{0};  // set only once the path is complete
    char path[kPathCapacity];
};

Slot g_slots[kSlots];
// 0 marks a free entry.
std::atomic<pid_t> g_workers[kWorkers];
std::atomic<pid_t> g_cleaner{0};  // the thread that installed the handlers
std::atomic<bool> g_installed{false};

// The kernel thread id, since tgkill addresses a thread rather than the process.
pid_t ThreadId() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// Async-signal-safe: open, getdents64, unlinkat and close only. A folder nests at most a
// few levels in what we register; deeper ones are left, not followed.
void RemoveInside(int folder, int depth)
{
    alignas(8) char buffer[4096];
    // Each pass rereads the folder from its start, because deleting while reading can skip
    // entries; the loop stops after a pass that removes nothing, or after 64 passes.
    for (int pass = 0; pass < 64; ++pass) {
        if (::lseek(folder, 0, SEEK_SET) != 0)
            return;
        bool removed = false;
        long got;
        while ((got = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer)) > 0) {
            for (long at = 0; at < got;) {
                // Entry mirrors the kernel's getdents64 record; length is the whole record's size
                // and steps to the next one.
                struct Entry {
                    ino64_t inode;
                    off64_t next;
                    unsigned short length;
                    unsigned char type;
                    char name[1];
                };
                const auto* entry = reinterpret_cast<const Entry*>(buffer + at);
                at += entry->length;
                const char* name = entry->name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                    continue;
                if (::unlinkat(folder, name, 0) == 0) {
                    removed = true;
                    continue;
                }
                // Only a folder that unlink refused with EISDIR, and only while depth remains, is
                // entered; other failures are skipped.
                if (errno != EISDIR || depth == 0)
                    continue;
                int inner = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (inner < 0)
                    continue;
                RemoveInside(inner, depth - 1);
                ::close(inner);
                // Removing an emptied subfolder also counts as progress for another pass.
                removed |= ::unlinkat(folder, name, AT_REMOVEDIR) == 0;
            }
        }
        if (!removed)
            return;
    }
}

void RemovePath(const char* path)
{
    // Files and links go with unlink; any error but EISDIR, including a path that does not exist,
    // ends here.
    if (::unlink(path) == 0 || errno != EISDIR)
        return;
    int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        // Folders nested more than four levels below the path are left in place.
        RemoveInside(folder, 4);
        ::close(folder);
    }
    ::rmdir(path);
}

void OnInterrupt(int signal)
{
    const int savedErrno = errno;
    // Another thread took it: the thread whose work makes the files must stand still while
    // they are removed, so it is the one to do it.
    const pid_t cleaner = g_cleaner.load();
    // Forwarded with tgkill so the installing thread runs the cleanup itself.
    if (cleaner != 0 && ThreadId() != cleaner) {
        ::syscall(SYS_tgkill, ::getpid(), cleaner, signal);
        errno = savedErrno;
        return;
    }
    for (Slot& slot : g_slots)
        if (slot.used.load(std::memory_order_acquire))
            RemovePath(slot.path);
    // Workers get the same signal first and are then waited for, so this process does not end
    // before its children.
    for (auto& worker : g_workers)
        if (pid_t pid = worker.load(); pid > 0)
            ::kill(pid, signal);
    for (auto& worker : g_workers)
        if (pid_t pid = worker.load(); pid > 0)
            ::waitpid(pid, nullptr, 0);
    // End as the signal would have ended us, so a shell or parent sees why.
    struct sigaction plain {};
    // The handled signal is blocked while the handler runs, so the raise stays pending and ends
    // the process with the default action once the handler returns.
    plain.sa_handler = SIG_DFL;
    ::sigaction(signal, &plain, nullptr);
    ::raise(signal);
    errno = savedErrno;
}

void BlockInterrupts(sigset_t& previous)
{
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (int signal : kSignals)
        sigaddset(&interrupts, signal);
    ::pthread_sigmask(SIG_BLOCK, &interrupts, &previous);
}

}  // namespace

void InstallInterruptCleanup()
{
    // exchange lets only the first caller install, even when threads race.
    if (g_installed.exchange(true))
        return;
    g_cleaner = ThreadId();
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    // All three signals are blocked during the handler, so a second interrupt cannot start it
    // again partway through.
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    for (int signal : kSignals) {
        // A signal the caller chose to ignore (nohup, a background job) stays ignored.
        struct sigaction previous {};
        ::sigaction(signal, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

RemovedOnInterrupt::RemovedOnInterrupt(std::string_view path)
{
    if (path.size() >= kPathCapacity)
        return;
    sigset_t previous;
    BlockInterrupts(previous);
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = g_slots[i];
        // The first free slot is taken; with all 16 in use, m_slot stays -1.
        if (slot.used.load())
            continue;
        std::memcpy(slot.path, path.data(), path.size());
        slot.path[path.size()] = '\0';
        slot.used.store(1, std::memory_order_release);
        m_slot = i;
        break;
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

RemovedOnInterrupt::~RemovedOnInterrupt()
{
    // Freeing the slot does not delete the path; it only stops the handler from deleting it.
    if (m_slot >= 0)
        g_slots[m_slot].used.store(0, std::memory_order_release);
}

ScratchFolder::ScratchFolder(std::string_view prefix)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error)
        return;
    const std::string own(prefix);
    RemoveLeftovers(temporary.string(), [&](std::string_view name) { return OwnerOfScratchName(own, name); });
    // For prefix "thumbs" and pid 4321 the pattern is <temp>/thumbs-4321-XXXXXX, and mkdtemp
    // replaces the Xs.
    std::string pattern = (temporary / (own + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    // Made and registered with interrupts held back: no moment in which it exists unguarded.
    sigset_t previous;
    BlockInterrupts(previous);
    if (::mkdtemp(pattern.data())) {
        m_path = pattern;
        // The folder is registered while interrupts are still blocked.
        m_guard.emplace(m_path);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

ScratchFolder::~ScratchFolder()
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    // m_guard is destroyed only after this body, so the folder stays registered until remove_all
    // is done.
    std::filesystem::remove_all(m_path, ignored);
}

std::optional<pid_t> OwnerOfScratchName(std::string_view prefix, std::string_view name)
{
    if (name.size() <= prefix.size() + 1 || name.substr(0, prefix.size()) != prefix || name[prefix.size()] != '-')
        return std::nullopt;
    name.remove_prefix(prefix.size() + 1);
    const size_t dash = name.find('-');
    // The pid field must be one to nine digits, so the value fits in pid_t: "thumbs-4321-aB3xYz"
    // gives 4321, "thumbs-x1-a" gives none.
    if (dash == 0 || dash == std::string_view::npos || dash > 9)
        return std::nullopt;
    pid_t pid = 0;
    for (char c : name.substr(0, dash)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

pid_t ForkWorker()
{
    sigset_t previous;
    // The child inherits the blocked mask, so it clears the inherited tables before any handler
    // can run in it.
    BlockInterrupts(previous);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child's own work: its parent's files and workers are not its to remove or stop.
        for (auto& worker : g_workers)
            worker = 0;
        for (Slot& slot : g_slots)
            slot.used = 0;
        // The forking thread is the child's only thread, so it becomes the cleaner there.
        g_cleaner = ThreadId();
    } else if (pid > 0) {
        for (auto& worker : g_workers) {
            pid_t empty = 0;
            // compare-exchange claims the first free entry, so concurrent forks never share one.
            if (worker.compare_exchange_strong(empty, pid))
                break;
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return pid;
}

void ForgetWorker(pid_t pid)
{
    for (auto& worker : g_workers) {
        pid_t expected = pid;
        // Clears every entry that holds this pid.
        worker.compare_exchange_strong(expected, 0);
    }
}

// Signal 0 only probes; EPERM means the process exists but belongs to someone else.
bool ProcessRuns(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

int RemoveLeftovers(const std::string& folder,
                    const std::function<std::optional<pid_t>(std::string_view name)>& ownerOf)
{
    namespace fs = std::filesystem;
    std::error_code error;
    int removed = 0;
    // Iteration stops at the first error, including a folder that cannot be opened.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::optional<pid_t> owner = ownerOf(name);
        // Names with no owner, this process's own entries and those of running processes are kept.
        if (!owner || *owner == ::getpid() || ProcessRuns(*owner))
            continue;
        std::error_code ignored;
        if (fs::remove_all(it->path(), ignored) > 0)
            ++removed;
    }
    return removed;
}

}  // namespace foundation
