/*
 * Implements the shared defaults of iResFile and the byte-file layer that the IFF resource files
 * are built on. The iResFile defaults cover layouts without variants by treating variant 0 as the
 * plain resource. They also combine release with disposal, and open with optional
 * delete-and-create. Each FlatFile call first checks that a disk file is held, returning
 * kErrNotOpen otherwise, and then turns the file layer's success flag or byte count into a
 * ResError code.
 */
#include "iff/ResFile.h"

using foundation::FileSystem;

namespace iff {

Handle iResFile::GetResourceVariant(std::uint32_t type, std::int16_t id, std::uint8_t variant, Converter converter)
{
    // Layouts without variants hold only variant 0. Asking for any other variant fails with
    // kErrNoVariants rather than returning the plain resource.
    if (variant != 0) {
        Fail(kErrNoVariants);
        return nullptr;
    }
    return GetResource(type, id, converter);
}

std::uint8_t iResFile::GetResVariant(Handle) { return 0; }

std::int32_t iResFile::AddResourceVariant(Handle handle, std::uint32_t type, std::int16_t id, std::string_view,
                                          std::uint8_t, bool native)
{
    // The name and variant are dropped: a resource added this way has an empty name.
    return AddResource(handle, type, id, "", native);
}

std::int32_t iResFile::ReleaseAndDispose(Handle handle)
{
    // When the release fails, the handle is not disposed and stays valid.
    if (std::int32_t error = Release(handle))
        return error;
    DisposeHandle(handle);
    // A dispose failure is recorded as the file's last error too, so GetError reports it.
    std::int32_t error = HandleError();
    if (error)
        SetError(error);
    return error;
}

std::int32_t iResFile::OpenWithOptions(std::string_view path, std::uint32_t options)
{
    if (options & kOpenReplace) {
        // Only a missing file is tolerated. The Create result is ignored because the Open that
        // follows decides the outcome.
        std::int32_t error = Delete(path);
        if (error && error != kErrNoFileToDelete)
            return error;
        Create(path);
    }
    std::int32_t error = Open(path);
    // With kOpenCreate, a failed Open is retried once after Create; the retry's error is returned.
    if (error && (options & kOpenCreate)) {
        Create(path);
        error = Open(path);
    }
    return error;
}

std::int32_t FlatFile::FlatCreate(std::string_view path)
{
    if (m_file)
        return kErrAlreadyOpen;
    if (FileSystem::Exists(path))
        return kErrFileExists;
    return FileSystem::Create(path) ? kNoError : kErrCreateFailed;
}

std::int32_t FlatFile::FlatDelete(std::string_view path)
{
    if (m_file)
        return kErrAlreadyOpen;
    if (!FileSystem::Exists(path))
        return kErrNoFileToDelete;
    return FileSystem::Delete(path) ? kNoError : kErrDeleteFailed;
}

std::int32_t FlatFile::FlatOpen(std::string_view path, bool readOnly)
{
    if (m_file)
        return kErrAlreadyOpen;
    // When the writable open fails, the read-only fallback clears m_writable, so FlatIsWritable
    // reflects the access actually granted.
    m_writable = !readOnly;
    if (!readOnly)
        m_file = FileSystem::Open(path, true);
    if (!m_file) {
        m_writable = false;
        m_file = FileSystem::Open(path, false);
    }
    return m_file ? kNoError : kErrOpenFailed;
}

std::int32_t FlatFile::FlatClose()
{
    if (!m_file)
        return kErrNotOpen;
    FileSystem::Close(std::move(m_file));
    m_writable = false;
    return kNoError;
}

std::int32_t FlatFile::FlatRead(void* buffer, std::int32_t count)
{
    if (!m_file)
        return kErrNotOpen;
    // A zero or negative count succeeds without touching the file. A partial read counts as a
    // short read.
    if (count <= 0)
        return kNoError;
    return m_file->Read(buffer, count) == count ? kNoError : kErrShortRead;
}

std::int32_t FlatFile::FlatWrite(const void* buffer, std::int32_t count)
{
    if (!m_file)
        return kErrNotOpen;
    if (count <= 0)
        return kNoError;
    return m_file->Write(buffer, count) == count ? kNoError : kErrShortWrite;
}

std::int32_t FlatFile::FlatSeek(std::int32_t offset)
{
    if (!m_file)
        return kErrNotOpen;
    return m_file->Seek(offset) ? kNoError : kErrShortRead;
}

std::int32_t FlatFile::FlatSeekExtend(std::int32_t offset)
{
    if (!m_file)
        return kErrNotOpen;
    return m_file->SeekExtend(offset) ? kNoError : kErrShortRead;
}

std::int32_t FlatFile::FlatSize(std::int32_t& size)
{
    if (!m_file)
        return kErrNotOpen;
    size = m_file->Size();
    return kNoError;
}

std::int32_t FlatFile::FlatSetSize(std::int32_t length)
{
    if (!m_file)
        return kErrNotOpen;
    return m_file->SetSize(length) ? kNoError : kErrOpenFailed;
}

std::int32_t FlatFile::FlatFlush()
{
    if (!m_file)
        return kErrNotOpen;
    // With syncing off, the flush succeeds without asking anything of the disk file.
    if (!m_syncOnFlush)
        return kNoError;
    return m_file->Flush() ? kNoError : kErrOpenFailed;
}

std::int32_t FlatFile::FlatPath(foundation::FixedString& out)
{
    // Cleared first, so a file that is not open yields an empty path along with the error.
    out.Clear();
    if (!m_file)
        return kErrNotOpen;
    out.Append(m_file->Name().c_str());
    return kNoError;
}

}  // namespace iff
