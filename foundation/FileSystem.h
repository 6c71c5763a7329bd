#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/CTGString.h"

// The file layer: the only way the resource-file classes reach the disk.
// Paths may use '\'; the host sees '/' and a case-insensitive lookup (HostPath.h).
// Every failure is reported by the result alone. Sizes and offsets are 32-bit.

namespace foundation {

// An unbuffered file that keeps its own record of position and size. A small file opened
// only for reading is read whole at its open, in one read, and served from memory: an
// object file is parsed in a dozen small reads and seeks, and a listing opens thousands.
class DiskFile {
public:
    ~DiskFile();
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    // One system read at the current position; bytes read (0 on failure or at the end).
    std::int32_t Read(void* buffer, std::int32_t count);
    // Nothing unless writable and count > 0; bytes written. Grows `Size` past the end.
    std::int32_t Write(const void* buffer, std::int32_t count);
    // To `offset` from the start, never beyond `Size`.
    bool Seek(std::int32_t offset);
    // Like Seek, but beyond `Size` too; the size then becomes `offset`.
    bool SeekExtend(std::int32_t offset);
    // Cuts or extends the file to `length`; the position ends there.
    bool SetSize(std::int32_t length);
    bool Flush();

    std::int32_t Size() const { return m_size; }
    std::int32_t Position() const { return m_position; }
    bool Writable() const { return m_writable; }
    // The path given to Open, lower-cased, with '\' separators.
    const CTGString& Name() const { return m_name; }

private:
    friend class FileSystem;
    DiskFile(CTGString name, int handle, std::int32_t size, bool writable);
    // The whole file into memory; false, and nothing kept, when it could not be read whole.
    bool ReadWhole();

    CTGString m_name;
    std::vector<std::uint8_t> m_whole;  // a read-only file's bytes, when it was read whole
    bool m_inMemory = false;
    int m_handle = -1;
    std::int32_t m_size = 0;
    std::int32_t m_position = 0;
    bool m_writable = false;
};

// Process-wide and stateless: every operation goes to the host.
class FileSystem {
public:
    // An existing regular file; null when missing, a folder, a FIFO or device, 2 GiB or
    // more, or denied. Never waits: a FIFO is refused, not opened for a writer to come.
    static std::unique_ptr<DiskFile> Open(std::string_view path, bool writable);
    static void Close(std::unique_ptr<DiskFile> file) { file.reset(); }
    // True for an existing regular file that can be opened for reading.
    static bool Exists(std::string_view path);
    // Creates the file, or empties an existing one.
    static bool Create(std::string_view path);
    static bool Delete(std::string_view path);
    // Puts `from` in the place of `to` in one step, replacing an existing `to`; both
    // must lie on the same file system. On failure `to` is left as it was. `to`'s folder
    // is looked up without regard to case, its name is kept exactly as written.
    static bool Rename(std::string_view from, std::string_view to);
    // Rename (with its rule for `to`'s name), made to survive a power cut: `from`'s data
    // reaches the disk before the rename (one data sync), the folder's new entry after it
    // (one folder sync). False,
    // with `to` as it was, when the data cannot be synced or the rename fails; a failed
    // folder sync is not reported, the file being in place by then.
    static bool ReplaceDurably(std::string_view from, std::string_view to);
    // ReplaceDurably for a name that must stay free: false, and nothing moved, when `to`
    // exists by then (LastWriteError() is EEXIST), however near the other writer came.
    static bool PlaceDurably(std::string_view from, std::string_view to);
    // True only for a regular file; a FIFO, device, folder or missing path is none.
    // Asks without opening, so a FIFO without a writer cannot hold the caller.
    static bool IsRegularFile(std::string_view path);
    // Bytes an ordinary user may still write on the disk that holds `folder`; none when
    // the system cannot tell.
    static std::optional<std::uint64_t> FreeSpace(std::string_view folder);
    // The system's error number of the last write, sync, size change, create or rename this
    // thread saw fail in the file layer (ENOSPC for a full disk); 0 after ForgetWriteError.
    // The resource-file library keeps only its own codes; this says why.
    static int LastWriteError();
    static void ForgetWriteError();
};

}  // namespace foundation
