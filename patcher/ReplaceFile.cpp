#include "ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Get() const { return m_fd; }
    // Closing can report a delayed write error, so a writer checks it.
    bool Close()
    {
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Removes the temporary file unless it has been renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path)
        : m_path(std::move(path))
    {
    }
    ~TemporaryFile()
    {
        if (!m_kept)
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return m_path; }
    void Keep() { m_kept = true; }

private:
    std::string m_path;
    bool m_kept = false;
};

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Reads until `size` bytes or the end; -1 on an error.
ssize_t ReadFull(int fd, char* data, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t now = ::read(fd, data + got, size - got);
        if (now < 0 && errno == EINTR)
            continue;
        if (now < 0)
            return -1;
        if (now == 0)
            break;
        got += static_cast<std::size_t>(now);
    }
    return static_cast<ssize_t>(got);
}

// The replaced file's permissions, owner and group go to the new one: a patch run by
// another user (or root) must not hand the installed program over to that user. Owner
// and group are kept as far as this user may set them; the permissions come last, as a
// change of owner clears the set-user and set-group bits.
bool TakeOverAttributes(int fd, const std::string& target, int sourceFd)
{
    struct stat info { };
    if (::stat(target.c_str(), &info) == 0) {
        // An ordinary user may set neither, or only a group of their own.
        [[maybe_unused]] const bool kept =
            ::fchown(fd, info.st_uid, info.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), info.st_gid) == 0;
    } else if (::fstat(sourceFd, &info) != 0) {
        info.st_mode = 0755;
    }
    return ::fchmod(fd, info.st_mode & 07777) == 0;
}

}  // namespace

bool CopyOver(const std::string& source, const std::string& requestedTarget,
              const std::function<void(std::uint64_t copied)>& progress)
{
    namespace fs = std::filesystem;

    // An installation reached through a symbolic link is replaced where the link points, as
    // writing through the link would have done.
    std::error_code error;
    const fs::path resolved = fs::canonical(requestedTarget, error);
    const fs::path target = error ? fs::path(requestedTarget) : resolved;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.IsOpen())
        return false;

    // Hidden and without the program's name at the end, so nothing mistakes it for the program.
    std::string pattern = (folder / ("." + target.filename().string() + ".patch-XXXXXX")).string();
    FileDescriptor out(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!out.IsOpen())
        return false;
    TemporaryFile temporary(pattern);

    if (!TakeOverAttributes(out.Get(), target.string(), in.Get()))
        return false;

    std::vector<char> block(256 * 1024);
    std::uint64_t copied = 0;
    for (;;) {
        const ssize_t got = ::read(in.Get(), block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        if (!WriteAll(out.Get(), block.data(), static_cast<std::size_t>(got)))
            return false;
        copied += static_cast<std::uint64_t>(got);
        if (progress)
            progress(copied);
    }

    // The data must be on disk before the name points at it, or a crash could leave an empty
    // program behind.
    if (::fsync(out.Get()) != 0 || !out.Close())
        return false;
    if (::rename(temporary.Path().c_str(), target.c_str()) != 0)
        return false;
    temporary.Keep();

    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen())
        ::fsync(directory.Get());
    return true;
}

bool SameContents(const std::string& first, const std::string& second)
{
    FileDescriptor a(::open(first.c_str(), O_RDONLY | O_CLOEXEC));
    FileDescriptor b(::open(second.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat infoA { }, infoB { };
    if (!a.IsOpen() || !b.IsOpen() || ::fstat(a.Get(), &infoA) != 0 || ::fstat(b.Get(), &infoB) != 0
        || !S_ISREG(infoA.st_mode) || !S_ISREG(infoB.st_mode))
        return false;
    if (infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino)
        return true;
    if (infoA.st_size != infoB.st_size)
        return false;
    std::vector<char> blockA(256 * 1024), blockB(blockA.size());
    for (;;) {
        const ssize_t got = ReadFull(a.Get(), blockA.data(), blockA.size());
        if (got < 0 || ReadFull(b.Get(), blockB.data(), blockB.size()) != got)
            return false;
        if (got == 0)
            return true;
        if (!std::equal(blockA.begin(), blockA.begin() + got, blockB.begin()))
            return false;
    }
}
