#pragma once

// Large working buffers (a photo's file, its decoded pixels) taken straight from the system,
// in huge pages where it offers them, and with all their pages in place from the start: on a
// virtual machine, touching a fresh buffer page by page costs more than decoding into it.
// Header only, so the codec library can use it too.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include <sys/mman.h>

namespace foundation {

class LargeBlock {
public:
    LargeBlock() = default;
    // Empty when the system has no room for `size` bytes.
    explicit LargeBlock(size_t size)
    {
        if (size == 0)
            return;
        constexpr size_t kHugePage = size_t(2) << 20;
        // Huge pages where the last one is not mostly left unused: each is cleared whole.
        const size_t rounded = (size + kHugePage - 1) & ~(kHugePage - 1);
        const bool huge = size >= kHugePage && rounded - size <= size / 8;
        const size_t length = huge ? rounded : size;
        // A huge page must start on its own boundary: a little more is asked for and the
        // ends cut off.
        const size_t asked = huge ? length + kHugePage : length;
        void* start = ::mmap(nullptr, asked, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start == MAP_FAILED)
            return;
        auto* bytes = static_cast<uint8_t*>(start);
        if (huge) {
            const size_t lead = (kHugePage - reinterpret_cast<uintptr_t>(bytes) % kHugePage) % kHugePage;
            if (lead)
                ::munmap(bytes, lead);
            if (asked - lead > length)
                ::munmap(bytes + lead + length, asked - lead - length);
            bytes += lead;
            ::madvise(bytes, length, MADV_HUGEPAGE);
        }
        // Where the system cannot, the pages come on first touch as usual.
        ::madvise(bytes, length, MADV_POPULATE_WRITE);
        m_data = bytes;
        m_size = size;
        m_length = length;
    }
    ~LargeBlock() { Free(m_data, m_length); }
    LargeBlock(LargeBlock&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr))
        , m_size(std::exchange(other.m_size, 0))
        , m_length(std::exchange(other.m_length, 0))
    {
    }
    LargeBlock& operator=(LargeBlock&& other) noexcept
    {
        if (this != &other) {
            Free(m_data, m_length);
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_length = std::exchange(other.m_length, 0);
        }
        return *this;
    }
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;

    uint8_t* data() { return m_data; }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    uint8_t operator[](size_t at) const { return m_data[at]; }
    operator std::span<const uint8_t>() const { return {m_data, m_size}; }

    // Only the first `size` bytes count from now on (never more than were asked for).
    void Shrink(size_t size)
    {
        if (size < m_size)
            m_size = size;
    }

    // Hands the mapping over to whoever calls `Free(data, length)` for it later.
    std::pair<uint8_t*, size_t> Release()
    {
        m_size = 0;
        return {std::exchange(m_data, nullptr), std::exchange(m_length, 0)};
    }

    static void Free(void* data, size_t length)
    {
        if (data)
            ::munmap(data, length);
    }

private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;    // what the owner asked for
    size_t m_length = 0;  // what is mapped
};

}  // namespace foundation
