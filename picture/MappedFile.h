#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// The first bytes of an open file, mapped read-only rather than copied: a picture of
// hundreds of megabytes costs only the pages its decoder is reading, and those it has
// passed can be let go again.

namespace picture {

class MappedFile {
public:
    MappedFile() = default;
    // Bytes [0, length) of the file `descriptor`, read into memory where the file system
    // cannot map them; empty when length is 0 or they cannot be had.
    MappedFile(int descriptor, size_t length);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr))
        , m_size(std::exchange(other.m_size, 0))
        , m_mapped(std::exchange(other.m_mapped, false))
        , m_copy(std::move(other.m_copy))
    {
    }
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    operator std::span<const uint8_t>() const { return {m_data, m_size}; }

    // The bytes before `offset` are not needed again: their pages leave the process (they
    // come back from the file should they be read after all).
    void Pass(size_t offset) const;

private:
    void Unmap();

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    bool m_mapped = false;
    std::vector<uint8_t> m_copy;  // where the bytes could not be mapped
};

}  // namespace picture
