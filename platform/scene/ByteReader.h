#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Little-endian reads over a byte span; every read checks what is left, and a short read
// sets the failed flag and yields 0 so the caller stops at its next check.

namespace scene {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_bytes.size() - m_position; }
    bool Failed() const { return m_failed; }

    bool Seek(size_t position)
    {
        if (position > m_bytes.size())
            return Fail();
        m_position = position;
        return true;
    }

    uint8_t U8() { return Has(1) ? m_bytes[m_position++] : 0; }
    uint16_t U16le()
    {
        if (!Has(2))
            return 0;
        uint16_t v = static_cast<uint16_t>(m_bytes[m_position] | m_bytes[m_position + 1] << 8);
        m_position += 2;
        return v;
    }
    uint32_t U32le()
    {
        if (!Has(4))
            return 0;
        uint32_t v = uint32_t(m_bytes[m_position]) | uint32_t(m_bytes[m_position + 1]) << 8 |
                     uint32_t(m_bytes[m_position + 2]) << 16 | uint32_t(m_bytes[m_position + 3]) << 24;
        m_position += 4;
        return v;
    }
    int32_t I32le() { return static_cast<int32_t>(U32le()); }

    // The next n bytes as a span, or an empty span (and failure) when fewer are left.
    std::span<const uint8_t> Sub(size_t n)
    {
        if (!Has(n))
            return {};
        auto s = m_bytes.subspan(m_position, n);
        m_position += n;
        return s;
    }

private:
    bool Has(size_t n)
    {
        if (m_failed || Remaining() < n)
            return Fail();
        return true;
    }
    bool Fail()
    {
        m_failed = true;
        return false;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
    bool m_failed = false;
};

}  // namespace scene
