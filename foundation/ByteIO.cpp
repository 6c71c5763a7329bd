/*
 * Provides a bounds-checked reader and writer over byte spans, with byte order chosen per call.
 * Every typed read goes through Read, which builds the value in a 32-bit accumulator and moves
 * only on success. Every write goes through Reserve, which either grows the backing vector or, on
 * a fixed span, refuses and makes the writer fail for good.
 */
#include "foundation/ByteIO.h"

#include <cstring>

namespace foundation {

bool ByteReader::seek(std::size_t position)
{
    // The end itself is a valid position; only positions beyond it are refused.
    if (position > m_bytes.size())
        return false;
    m_position = position;
    return true;
}

bool ByteReader::skip(std::size_t count)
{
    if (count > remaining())
        return false;
    m_position += count;
    return true;
}

template <typename T, bool BigEndian> std::optional<T> ByteReader::Read()
{
    constexpr std::size_t n = sizeof(T);
    if (remaining() < n)
        return std::nullopt;
    std::uint32_t value = 0;
    // Little-endian input is read from its last byte back, so the most significant byte always
    // enters the accumulator first. For u16le over {0x34, 0x12}, index 1 gives 0x12, then index 0
    // gives 0x34, making 0x1234. No type read here is wider than four bytes, so the accumulator
    // holds them all.
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t byte = m_bytes[m_position + (BigEndian ? i : n - 1 - i)];
        value = (value << 8) | byte;
    }
    m_position += n;
    // For signed types the conversion wraps: 0xFFFE read as int16 gives −2.
    return static_cast<T>(value);
}

std::optional<std::uint8_t> ByteReader::u8() { return Read<std::uint8_t, true>(); }
std::optional<std::int8_t> ByteReader::i8() { return Read<std::int8_t, true>(); }
std::optional<std::uint16_t> ByteReader::u16le() { return Read<std::uint16_t, false>(); }
std::optional<std::uint16_t> ByteReader::u16be() { return Read<std::uint16_t, true>(); }
std::optional<std::int16_t> ByteReader::i16le() { return Read<std::int16_t, false>(); }
std::optional<std::int16_t> ByteReader::i16be() { return Read<std::int16_t, true>(); }
std::optional<std::uint32_t> ByteReader::u32le() { return Read<std::uint32_t, false>(); }
std::optional<std::uint32_t> ByteReader::u32be() { return Read<std::uint32_t, true>(); }
std::optional<std::int32_t> ByteReader::i32le() { return Read<std::int32_t, false>(); }
std::optional<std::int32_t> ByteReader::i32be() { return Read<std::int32_t, true>(); }

std::optional<std::span<const std::uint8_t>> ByteReader::bytes(std::size_t count)
{
    if (count > remaining())
        return std::nullopt;
    // The slice points into the reader's buffer and is valid only as long as that buffer is.
    auto slice = m_bytes.subspan(m_position, count);
    m_position += count;
    return slice;
}

std::optional<ByteReader> ByteReader::sub(std::size_t count)
{
    auto slice = bytes(count);
    if (!slice)
        return std::nullopt;
    // The new reader starts at position 0 of the slice. This reader has already moved past the
    // slice, even if the caller drops the result.
    return ByteReader(*slice);
}

std::optional<std::string_view> ByteReader::cstring()
{
    auto rest = this->rest();
    // memchr is not called on an empty rest, whose data pointer may be null.
    const void* zero = rest.empty() ? nullptr : std::memchr(rest.data(), 0, rest.size());
    if (!zero)
        return std::nullopt;
    std::size_t length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - rest.data());
    std::string_view text(reinterpret_cast<const char*>(rest.data()), length);
    // The position moves past the zero byte as well, but the view excludes it and points into the
    // buffer.
    m_position += length + 1;
    return text;
}

bool ByteWriter::seek(std::size_t position)
{
    if (position > size())
        return false;
    m_position = position;
    return true;
}

std::uint8_t* ByteWriter::Reserve(std::size_t count)
{
    // After one failed write, every later write, skip and fill does nothing.
    if (!m_ok)
        return nullptr;
    if (m_grow) {
        if (m_position + count > m_grow->size())
            m_grow->resize(m_position + count);
        m_bytes = *m_grow;
    } else if (count > m_bytes.size() - m_position) {
        m_ok = false;
        return nullptr;
    }
    std::uint8_t* at = m_bytes.data() + m_position;
    m_position += count;
    return at;
}

// On a fixed span, a skip past the end fails just as a write would.
void ByteWriter::skip(std::size_t count) { Reserve(count); }

void ByteWriter::u8(std::uint8_t value)
{
    if (std::uint8_t* at = Reserve(1))
        at[0] = value;
}

void ByteWriter::u16le(std::uint16_t value)
{
    if (std::uint8_t* at = Reserve(2)) {
        at[0] = static_cast<std::uint8_t>(value);
        at[1] = static_cast<std::uint8_t>(value >> 8);
    }
}

void ByteWriter::u16be(std::uint16_t value)
{
    if (std::uint8_t* at = Reserve(2)) {
        at[0] = static_cast<std::uint8_t>(value >> 8);
        at[1] = static_cast<std::uint8_t>(value);
    }
}

void ByteWriter::u32le(std::uint32_t value)
{
    if (std::uint8_t* at = Reserve(4))
        for (int i = 0; i < 4; ++i)
            at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void ByteWriter::u32be(std::uint32_t value)
{
    // The shift goes 24, 16, 8, 0, so the most significant byte is written first.
    if (std::uint8_t* at = Reserve(4))
        for (int i = 0; i < 4; ++i)
            at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

void ByteWriter::bytes(std::span<const std::uint8_t> data)
{
    // An empty span may have a null data pointer, which memcpy must not receive, so it returns
    // before reserving.
    if (data.empty())
        return;
    if (std::uint8_t* at = Reserve(data.size()))
        std::memcpy(at, data.data(), data.size());
}

void ByteWriter::bytes(std::string_view text)
{
    bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void ByteWriter::fill(std::uint8_t value, std::size_t count)
{
    if (count == 0)
        return;
    if (std::uint8_t* at = Reserve(count))
        std::memset(at, value, count);
}

}  // namespace foundation
