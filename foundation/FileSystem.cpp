#include "foundation/FileSystem.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "foundation/HostPath.h"
#include "foundation/NoCase.h"

namespace foundation {

namespace {

thread_local int lastWriteError = 0;

// Keeps errno as the reason of a failure the caller is about to report.
bool Failed()
{
    lastWriteError = errno;
    return false;
}

CTGString NormalisedName(std::string_view path)
{
    CTGString name;
    for (char c : path) {
        char lowered = LowerAscii(c);
        name.append(lowered == '/' ? '\\' : lowered);
    }
    return name;
}

// Opens a regular file; folders and other kinds are refused as the original
// platform's open-existing refuses them. The open does not wait (a FIFO's read side would
// wait for a writer forever); regular files then read and write as usual.
int OpenRegular(const std::string& host, int flags, off_t* size)
{
    int fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    if (size)
        *size = st.st_size;
    return fd;
}

// Only the new name's folder is looked up without regard to case. The name itself stays
// as written: a file whose name differs only in case is a different file here.
std::string RenameTarget(std::string_view to)
{
    std::string target(to);
    std::replace(target.begin(), target.end(), '\\', '/');
    const std::size_t slash = target.find_last_of('/');
    if (slash != std::string::npos)
        target = ToHostPath(target.substr(0, slash + 1)) + target.substr(slash + 1);
    return target;
}

}  // namespace

DiskFile::DiskFile(CTGString name, int handle, std::int32_t size, bool writable)
    : m_name(std::move(name))
    , m_handle(handle)
    , m_size(size)
    , m_writable(writable)
{
}

namespace {

// The bytes of a file read whole, kept for the next one this thread reads: a listing opens
// thousands of files of about one size, and memory given back and taken again comes back a
// page fault at a time. Only a small one is kept.
thread_local std::vector<std::uint8_t> spareBytes;
constexpr std::size_t kSpareBytes = 1 << 20;

}  // namespace

DiskFile::~DiskFile()
{
    if (m_handle >= 0)
        ::close(m_handle);
    if (m_whole.capacity() <= kSpareBytes && m_whole.capacity() > spareBytes.capacity())
        spareBytes.swap(m_whole);
}

bool DiskFile::ReadWhole()
{
    m_whole.swap(spareBytes);
    m_whole.resize(static_cast<std::size_t>(m_size));
    for (std::size_t done = 0; done < m_whole.size();) {
        const ssize_t got = ::pread(m_handle, m_whole.data() + done, m_whole.size() - done, off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            m_whole.clear();
            m_whole.shrink_to_fit();
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    m_inMemory = true;
    return true;
}

std::int32_t DiskFile::Read(void* buffer, std::int32_t count)
{
    if (m_handle < 0 || count <= 0 || !buffer)
        return 0;
    if (m_inMemory) {
        const std::int32_t got = std::min(count, static_cast<std::int32_t>(m_whole.size()) - m_position);
        if (got <= 0)
            return 0;
        std::copy_n(m_whole.data() + m_position, got, static_cast<std::uint8_t*>(buffer));
        m_position += got;
        return got;
    }
    ssize_t got = ::read(m_handle, buffer, static_cast<std::size_t>(count));
    if (got <= 0)
        return 0;
    m_position += static_cast<std::int32_t>(got);
    return static_cast<std::int32_t>(got);
}

std::int32_t DiskFile::Write(const void* buffer, std::int32_t count)
{
    if (m_handle < 0 || !m_writable || count <= 0 || !buffer)
        return 0;
    if (count > INT32_MAX - m_position)
        return 0;  // past 2 GiB
    ssize_t put = ::write(m_handle, buffer, static_cast<std::size_t>(count));
    if (put <= 0) {
        lastWriteError = put < 0 ? errno : ENOSPC;
        return 0;
    }
    if (put < count)
        lastWriteError = ENOSPC;  // a short write is what a disk filling up gives first
    m_position += static_cast<std::int32_t>(put);
    if (m_position > m_size)
        m_size = m_position;
    return static_cast<std::int32_t>(put);
}

bool DiskFile::Seek(std::int32_t offset)
{
    if (m_handle < 0 || offset < 0 || offset > m_size)
        return false;
    if (!m_inMemory && ::lseek(m_handle, offset, SEEK_SET) != offset)
        return false;
    m_position = offset;
    return true;
}

bool DiskFile::SeekExtend(std::int32_t offset)
{
    if (m_handle < 0 || offset < 0)
        return false;
    if (::lseek(m_handle, offset, SEEK_SET) != offset)
        return false;
    m_position = offset;
    if (offset > m_size)
        m_size = offset;
    return true;
}

bool DiskFile::SetSize(std::int32_t length)
{
    std::int32_t oldSize = m_size, oldPosition = m_position;
    if (!(length > m_size ? SeekExtend(length) : Seek(length)))
        return false;
    if (::ftruncate(m_handle, length) != 0) {
        Failed();
        m_size = oldSize;
        m_position = oldPosition;
        ::lseek(m_handle, oldPosition, SEEK_SET);
        return false;
    }
    m_size = length;
    m_position = length;
    return true;
}

bool DiskFile::Flush() { return m_handle >= 0 && (::fsync(m_handle) == 0 || Failed()); }

std::unique_ptr<DiskFile> FileSystem::Open(std::string_view path, bool writable)
{
    off_t size = 0;
    int fd = OpenRegular(ToHostPath(path), writable ? O_RDWR : O_RDONLY, &size);
    if (fd < 0)
        return nullptr;
    if (size > INT32_MAX) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<DiskFile> file(new DiskFile(NormalisedName(path), fd, static_cast<std::int32_t>(size), writable));
    // Past this, a file is read as it is asked for (a read-only open of a large file is rare).
    constexpr off_t kReadWholeBytes = 16 << 20;
    if (!writable && size <= kReadWholeBytes)
        file->ReadWhole();
    return file;
}

bool FileSystem::Exists(std::string_view path)
{
    int fd = OpenRegular(ToHostPath(path), O_RDONLY, nullptr);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool FileSystem::Create(std::string_view path)
{
    int fd = ::open(ToHostPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return Failed();
    ::close(fd);
    return true;
}

bool FileSystem::Delete(std::string_view path) { return ::unlink(ToHostPath(path).c_str()) == 0; }

bool FileSystem::Rename(std::string_view from, std::string_view to)
{
    return std::rename(ToHostPath(from).c_str(), RenameTarget(to).c_str()) == 0;
}

namespace {

// `from`'s data synced, then moved to `to` by `move`, then `to`'s folder synced.
bool MoveDurably(std::string_view from, std::string_view to, int (*move)(const char*, const char*))
{
    const std::string source = ToHostPath(from), target = RenameTarget(to);
    int fd = OpenRegular(source, O_RDONLY, nullptr);
    if (fd < 0)
        return Failed();
    const bool synced = ::fdatasync(fd) == 0 || Failed();
    ::close(fd);
    if (!synced || (move(source.c_str(), target.c_str()) != 0 && !Failed()))
        return false;
    const std::string folder = std::filesystem::path(target).parent_path().string();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

int Replace(const char* from, const char* to) { return std::rename(from, to); }

// A rename that fails with EEXIST rather than replace; where the file system cannot rename
// so, a hard link (which never replaces) and the old name removed.
int MoveToFreeName(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return -1;
    if (::link(from, to) != 0)
        return -1;
    ::unlink(from);
    return 0;
}

}  // namespace

bool FileSystem::ReplaceDurably(std::string_view from, std::string_view to) { return MoveDurably(from, to, Replace); }

bool FileSystem::PlaceDurably(std::string_view from, std::string_view to) { return MoveDurably(from, to, MoveToFreeName); }

bool FileSystem::IsRegularFile(std::string_view path)
{
    struct stat st;
    return ::stat(ToHostPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::uint64_t> FileSystem::FreeSpace(std::string_view folder)
{
    struct statvfs disk;
    const std::string host = folder.empty() ? std::string(".") : ToHostPath(folder);
    if (::statvfs(host.c_str(), &disk) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
}

int FileSystem::LastWriteError() { return lastWriteError; }

void FileSystem::ForgetWriteError() { lastWriteError = 0; }

}  // namespace foundation
