#include "picture/MappedFile.h"

#include <sys/mman.h>
#include <unistd.h>

namespace picture {

MappedFile::MappedFile(int descriptor, size_t length)
{
    if (length == 0)
        return;
    void* start = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (start == MAP_FAILED)
        return;
    // Decoders read front to back: the system reads ahead further.
    ::madvise(start, length, MADV_SEQUENTIAL);
    m_data = static_cast<const uint8_t*>(start);
    m_size = length;
}

MappedFile::~MappedFile()
{
    if (m_data)
        ::munmap(const_cast<uint8_t*>(m_data), m_size);
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        if (m_data)
            ::munmap(const_cast<uint8_t*>(m_data), m_size);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void MappedFile::Pass(size_t offset) const
{
    const auto page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t whole = (offset < m_size ? offset : m_size) / page * page;
    // A read-only map of a file: dropped pages are read again from the file, never lost.
    if (m_data && whole > 0)
        ::madvise(const_cast<uint8_t*>(m_data), whole, MADV_DONTNEED);
}

}  // namespace picture
