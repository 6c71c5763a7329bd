/*
 * Maps bytes [0, length) of an open file read-only, or, where mapping fails, reads them into an
 * owned vector with pread; either way data() and size() describe them. Only a mapped object
 * unmaps, in Unmap, and moves hand the mapping over so just one object releases it. Pass lets a
 * decoder drop mapped pages it has read past.
 */
#include "picture/MappedFile.h"

#include <cerrno>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace picture {

MappedFile::MappedFile(int descriptor, size_t length)
{
    // mmap refuses a zero length, so the object simply stays empty.
    if (length == 0)
        return;
    void* start = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (start != MAP_FAILED) {
        // Decoders read front to back: the system reads ahead further.
        ::madvise(start, length, MADV_SEQUENTIAL);
        m_data = static_cast<const uint8_t*>(start);
        m_size = length;
        m_mapped = true;
        return;
    }
    try {
        m_copy.resize(length);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (size_t done = 0; done < length;) {
        // Reads at offset `done`, retrying on EINTR; an error or an early end of file empties the
        // copy.
        const ssize_t got = ::pread(descriptor, m_copy.data() + done, length - done, off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            m_copy.clear();
            return;
        }
        done += size_t(got);
    }
    m_data = m_copy.data();
    m_size = length;
}

void MappedFile::Unmap()
{
    if (m_mapped)
        ::munmap(const_cast<uint8_t*>(m_data), m_size);
}

MappedFile::~MappedFile() { Unmap(); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        // Releases this mapping first; the moved-from object is reset so its destructor unmaps
        // nothing.
        Unmap();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, false);
        m_copy = std::move(other.m_copy);
    }
    return *this;
}

void MappedFile::Pass(size_t offset) const
{
    const auto page = size_t(::sysconf(_SC_PAGESIZE));
    // Rounds down to whole pages, since madvise works on pages: with 4096-byte pages, offset 10000
    // gives 8192.
    const size_t whole = (offset < m_size ? offset : m_size) / page * page;
    // A read-only map of a file: dropped pages are read again from the file, never lost.
    if (m_mapped && whole > 0)
        ::madvise(const_cast<uint8_t*>(m_data), whole, MADV_DONTNEED);
}

}  // namespace picture
