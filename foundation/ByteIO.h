#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The one byte reader and writer of the file formats. Byte order is always named
// in the call, never taken from the host. A short read is an error: every read
// returns an empty optional (and does not move) when too few bytes are left.

namespace foundation {

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    std::size_t size() const { return m_bytes.size(); }
    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_bytes.size() - m_position; }
    bool atEnd() const { return m_position == m_bytes.size(); }

    [[nodiscard]] bool seek(std::size_t position);
    [[nodiscard]] bool skip(std::size_t count);

    [[nodiscard]] std::optional<std::uint8_t> u8();
    [[nodiscard]] std::optional<std::int8_t> i8();
    [[nodiscard]] std::optional<std::uint16_t> u16le();
    [[nodiscard]] std::optional<std::uint16_t> u16be();
    [[nodiscard]] std::optional<std::int16_t> i16le();
    [[nodiscard]] std::optional<std::int16_t> i16be();
    [[nodiscard]] std::optional<std::uint32_t> u32le();
    [[nodiscard]] std::optional<std::uint32_t> u32be();
    [[nodiscard]] std::optional<std::int32_t> i32le();
    [[nodiscard]] std::optional<std::int32_t> i32be();
    // A type code stored in reading order.
    [[nodiscard]] std::optional<std::uint32_t> tag() { return u32be(); }
    // The next `count` bytes.
    [[nodiscard]] std::optional<std::span<const std::uint8_t>> bytes(std::size_t count);
    // A reader over the next `count` bytes; this one moves past them.
    [[nodiscard]] std::optional<ByteReader> sub(std::size_t count);
    // Text up to a zero byte (the zero is consumed, not returned); none without a zero.
    [[nodiscard]] std::optional<std::string_view> cstring();
    // The bytes not yet read.
    std::span<const std::uint8_t> rest() const { return m_bytes.subspan(m_position); }

private:
    template <typename T, bool BigEndian> std::optional<T> Read();

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

// Writes into a fixed span (bounds-checked) or appends to a vector (grows).
// A write that does not fit writes nothing and makes ok() false for good; the
// layouts are measured before they are written, so that marks a fault.
class ByteWriter {
public:
    explicit ByteWriter(std::span<std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }
    explicit ByteWriter(std::vector<std::uint8_t>& grow)
        : m_bytes(grow)
        , m_grow(&grow)
    {
    }

    bool ok() const { return m_ok; }
    std::size_t position() const { return m_position; }
    std::size_t size() const { return m_grow ? m_grow->size() : m_bytes.size(); }
    // Moves within what is there (a vector may also be extended by seeking to its end).
    bool seek(std::size_t position);
    // Moves on without writing (the bytes keep what they held; a vector grows with zeros).
    void skip(std::size_t count);

    void u8(std::uint8_t value);
    void i8(std::int8_t value) { u8(static_cast<std::uint8_t>(value)); }
    void u16le(std::uint16_t value);
    void u16be(std::uint16_t value);
    void i16le(std::int16_t value) { u16le(static_cast<std::uint16_t>(value)); }
    void i16be(std::int16_t value) { u16be(static_cast<std::uint16_t>(value)); }
    void u32le(std::uint32_t value);
    void u32be(std::uint32_t value);
    void i32le(std::int32_t value) { u32le(static_cast<std::uint32_t>(value)); }
    void i32be(std::int32_t value) { u32be(static_cast<std::uint32_t>(value)); }
    void tag(std::uint32_t type) { u32be(type); }
    void bytes(std::span<const std::uint8_t> data);
    void bytes(std::string_view text);
    void fill(std::uint8_t value, std::size_t count);

private:
    std::uint8_t* Reserve(std::size_t count);

    std::span<std::uint8_t> m_bytes;
    std::vector<std::uint8_t>* m_grow = nullptr;
    std::size_t m_position = 0;
    bool m_ok = true;
};

}  // namespace foundation
