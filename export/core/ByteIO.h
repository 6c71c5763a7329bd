/*
 * Little-endian helpers for the export's byte payloads. Reader reads from a borrowed span and
 * moves its position forward only when a read succeeds. Writer appends to a caller's vector and
 * cannot fail. The At helpers read or patch a field at a fixed offset in place, without moving any
 * position.
 */
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Little-endian reading and writing over byte spans for the export's payloads. Every read
// checks what is left first; a short read fails and leaves the value untouched.

namespace exporter::bytes {

// The span is not owned; the bytes must outlive the Reader.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    // m_position never passes the span's size, so this subtraction cannot wrap.
    size_t Remaining() const { return m_bytes.size() - m_position; }
    size_t Position() const { return m_position; }

    bool Skip(size_t count)
    {
        // A count larger than what remains fails and leaves the position where it was.
        if (Remaining() < count)
            return false;
        m_position += count;
        return true;
    }
    bool U8(uint8_t& value)
    {
        if (Remaining() < 1)
            return false;
        value = m_bytes[m_position++];
        return true;
    }
    bool U16le(uint16_t& value)
    {
        if (Remaining() < 2)
            return false;
        // The bytes are promoted to int before the shift; bytes 0x34 0x12 give 0x1234.
        value = static_cast<uint16_t>(m_bytes[m_position] | m_bytes[m_position + 1] << 8);
        m_position += 2;
        return true;
    }
    bool S16le(int16_t& value)
    {
        uint16_t raw;
        if (!U16le(raw))
            return false;
        // Keeps the bit pattern, so 0xFFFF becomes -1.
        value = static_cast<int16_t>(raw);
        return true;
    }
    bool U32le(uint32_t& value)
    {
        if (Remaining() < 4)
            return false;
        // Each byte is widened to uint32_t first, so shifting by 24 cannot overflow int.
        value = static_cast<uint32_t>(m_bytes[m_position]) | static_cast<uint32_t>(m_bytes[m_position + 1]) << 8
            | static_cast<uint32_t>(m_bytes[m_position + 2]) << 16 | static_cast<uint32_t>(m_bytes[m_position + 3]) << 24;
        m_position += 4;
        return true;
    }
    bool S32le(int32_t& value)
    {
        uint32_t raw;
        if (!U32le(raw))
            return false;
        value = static_cast<int32_t>(raw);
        return true;
    }
    bool F32le(float& value)
    {
        uint32_t raw;
        if (!U32le(raw))
            return false;
        // Keeps the IEEE-754 bits exactly, with no numeric conversion.
        value = std::bit_cast<float>(raw);
        return true;
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
};

class Writer {
public:
    // Holds a reference; the vector must outlive the Writer.
    explicit Writer(std::vector<uint8_t>& out) : m_out(out) {}

    void U8(uint8_t value) { m_out.push_back(value); }
    void U16le(uint16_t value)
    {
        m_out.push_back(static_cast<uint8_t>(value));
        m_out.push_back(static_cast<uint8_t>(value >> 8));
    }
    void S16le(int16_t value) { U16le(static_cast<uint16_t>(value)); }
    void U32le(uint32_t value)
    {
        // Lowest byte first: 0x11223344 appends 44 33 22 11.
        for (int i = 0; i < 4; ++i)
            m_out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void S32le(int32_t value) { U32le(static_cast<uint32_t>(value)); }
    void F32le(float value) { U32le(std::bit_cast<uint32_t>(value)); }

private:
    std::vector<uint8_t>& m_out;
};

// In-place access for fields at fixed offsets; false when the field lies beyond the end.
inline bool ReadU32At(std::span<const uint8_t> bytes, size_t offset, uint32_t& value)
{
    // Testing offset > size first keeps `size - offset` from wrapping. For example, size 6 with
    // offset 4 leaves 2 bytes, fewer than 4, so the read fails.
    if (offset > bytes.size() || bytes.size() - offset < 4)
        return false;
    Reader reader(bytes.subspan(offset));
    return reader.U32le(value);
}

inline bool WriteU16At(std::span<uint8_t> bytes, size_t offset, uint16_t value)
{
    if (offset > bytes.size() || bytes.size() - offset < 2)
        return false;
    // Overwrites the bytes in place; the span's size never changes.
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    return true;
}

inline bool WriteU32At(std::span<uint8_t> bytes, size_t offset, uint32_t value)
{
    if (offset > bytes.size() || bytes.size() - offset < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    return true;
}

}  // namespace exporter::bytes
