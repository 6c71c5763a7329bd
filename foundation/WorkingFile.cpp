/*
 * Writes a file under a working name beside the chosen one and hands it to
 * FileSystem::ReplaceDurably or PlaceDurably once it is complete. WorkingFile passes
 * WorkingFileOwner to RemoveLeftovers for the chosen folder, then picks a name
 * <chosen>.<pid>-<attempt>.part; its destructor deletes that file unless a placement succeeded.
 * FileLock holds an exclusive flock on the chosen file, either for the whole save through
 * LockChosen or only during the replace in PlaceAs. DiskFullReason turns a failed write into a
 * message about free space.
 */
#include "foundation/WorkingFile.h"

#include "foundation/FileSystem.h"
#include "foundation/HostPath.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

std::string WorkingPathFor(const std::string& chosenPath, int attempt)
{
    // "/d/save.sav" in process 4242 at attempt 7 gives "/d/save.sav.4242-7.part".
    return chosenPath + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".part";
}

std::optional<pid_t> WorkingFileOwner(std::string_view name)
{
    constexpr std::string_view kSuffix = ".part";
    // "save.sav.4242-7.part" loses ".part", its last dot leaves "4242-7", and the owner is 4242. A
    // name whose only dot is its first character, like ".1-2.part", is refused.
    if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix)
        return std::nullopt;
    name.remove_suffix(kSuffix.size());
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    // "<pid>-<attempt>" after the last dot.
    const std::string_view tail = name.substr(dot + 1);
    const size_t dash = tail.find('-');
    const auto digits = [](std::string_view text) {
        // Nine digits stay below 2^31, so stol and the cast cannot overflow; attempts are kept
        // below 1,000,000,000 when made for the same reason.
        return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1)))
        return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(tail.substr(0, dash))));
}

// The deadline covers the whole constructor, reopening included. Outcome is Missing when the open
// fails, Busy when the deadline passes, and Locked otherwise.
FileLock::FileLock(const std::string& path, int patienceMs)
{
    const std::string host = ToHostPath(path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        // O_NONBLOCK keeps the open itself from waiting, for instance on a FIFO.
        m_handle = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (m_handle < 0) {
            m_outcome = Outcome::Missing;
            return;
        }
        while (::flock(m_handle, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                m_outcome = Outcome::Locked;  // a file system without locks
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                m_outcome = Outcome::Busy;
                return;
            }
            std::this_thread::sleep_for(pause);
            // The pauses run 1, 2, 4, 8, 16, then 20 ms each until the deadline.
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
        // The writer before us may have put a new file in place while we waited on the old.
        struct stat held, named;
        // Same device and inode means the lock is on the file the path names now; otherwise the
        // handle is closed and the file now named is opened and locked again.
        if (::fstat(m_handle, &held) == 0 && ::stat(host.c_str(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            m_outcome = Outcome::Locked;
            return;
        }
        ::close(m_handle);
    }
}

FileLock::~FileLock()
{
    // Missing leaves the handle negative; every other outcome leaves it open until here.
    if (m_handle >= 0)
        ::close(m_handle);
}

WorkingFile::WorkingFile(const std::string& chosenPath)
{
    // A bare file name has no parent, so its leftovers are sought in ".".
    const std::filesystem::path folder = std::filesystem::path(ToHostPath(chosenPath)).parent_path();
    RemoveLeftovers(folder.empty() ? "." : folder.string(), WorkingFileOwner);
    // Numbered across the process, so two threads writing one file never share a name.
    static std::atomic<int> attempts{0};
    for (int tries = 0; tries < 100; ++tries) {
        m_path = WorkingPathFor(chosenPath, attempts++ % 1'000'000'000);
        if (!FileSystem::Exists(m_path))
            break;
    }
    m_guard.emplace(ToHostPath(m_path));
    FileSystem::ForgetWriteError();
}

WorkingFile::~WorkingFile()
{
    if (!m_placed)
        FileSystem::Delete(m_path);
}

FileLock::Outcome WorkingFile::LockChosen(const std::string& chosenPath)
{
    // The lock is kept only when Locked, which tells PlaceAs it need not lock again.
    m_lock.emplace(chosenPath);
    const FileLock::Outcome outcome = m_lock->Result();
    if (outcome != FileLock::Outcome::Locked)
        m_lock.reset();
    return outcome;
}

bool WorkingFile::PlaceAs(const std::string& chosenPath)
{
    // This lock lasts only for the replace, and the replace goes ahead whatever its outcome, for
    // example Missing when the chosen file does not exist yet.
    std::optional<FileLock> forTheReplace;
    if (!m_lock)
        forTheReplace.emplace(chosenPath);
    m_placed = FileSystem::ReplaceDurably(m_path, chosenPath);
    return m_placed;
}

bool WorkingFile::PlaceAsNew(const std::string& chosenPath)
{
    // No lock is taken here.
    m_placed = FileSystem::PlaceDurably(m_path, chosenPath);
    return m_placed;
}

namespace {

// 1025 bytes shows as 2 KB (rounded up); from 10 MB on, sizes are rounded to the nearest MB.
std::string Amount(std::uint64_t bytes)
{
    constexpr std::uint64_t kKilo = 1024, kMega = 1024 * 1024;
    if (bytes >= 10 * kMega)
        return std::to_string((bytes + kMega / 2) / kMega) + " MB";
    if (bytes >= kKilo)
        return std::to_string((bytes + kKilo - 1) / kKilo) + " KB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<std::string> WorkingFile::DiskFullReason(std::uint64_t needed) const
{
    const std::string host = ToHostPath(m_path);
    std::string folder = std::filesystem::path(host).parent_path().string();
    if (folder.empty())
        folder = ".";
    const std::optional<std::uint64_t> available = FileSystem::FreeSpace(folder);
    std::uint64_t free = available.value_or(0);
    struct stat own;
    // The blocks the working file already occupies are added, so room it has taken is not counted
    // against it.
    if (::stat(host.c_str(), &own) == 0)
        free += static_cast<std::uint64_t>(own.st_blocks) * 512;
    const int error = FileSystem::LastWriteError();
    // When FreeSpace gives nothing, only the write error can make the disk full. Needing 20 MB
    // with 3 MB free reads "needs about 20 MB, and 3072 KB is free there".
    const bool full = error == ENOSPC || error == EDQUOT || (available && needed > free);
    if (!full)
        return std::nullopt;
    std::error_code ignored;
    std::string shown = std::filesystem::absolute(folder, ignored).lexically_normal().string();
    // The trailing '/' is dropped, except for the root "/".
    if (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    std::string text = "The disk holding " + shown + " is full: ";
    if (needed > free)
        text += "the file needs about " + Amount(needed) + ", and " + Amount(free) + " is free there.";
    else
        text += "the file needs more room than the " + Amount(free) + " free there.";
    return text + " Free some space on it, or choose a folder on another disk.";
}

}  // namespace foundation
