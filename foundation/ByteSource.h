#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// Bytes read where a reader wants them rather than held: a file of hundreds of megabytes
// is walked a piece at a time. A read is whole or it fails: a file that ends early, or
// that another program cuts short while it is read, gives a failed read, never fewer bytes
// and never a fault.

namespace foundation {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // As the bytes were when the source was made.
    virtual std::size_t size() const = 0;
    [[nodiscard]] virtual bool ReadAt(std::size_t offset, std::span<std::uint8_t> into) const = 0;
};

class MemoryBytes final : public ByteSource {
public:
    explicit MemoryBytes(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }
    std::size_t size() const override { return m_bytes.size(); }
    bool ReadAt(std::size_t offset, std::span<std::uint8_t> into) const override;

private:
    std::span<const std::uint8_t> m_bytes;
};

// An open file, read with pread: nothing of it is mapped, because a mapped file cut short
// under the reader kills the process (SIGBUS) where a read just comes back short.
class FileBytes final : public ByteSource {
public:
    FileBytes() = default;
    // Owns `descriptor` from here on; `size` is the file's size when it was opened.
    FileBytes(int descriptor, std::size_t size)
        : m_descriptor(descriptor)
        , m_size(size)
    {
    }
    ~FileBytes() override;
    FileBytes(FileBytes&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1))
        , m_size(std::exchange(other.m_size, 0))
    {
    }
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::size_t size() const override { return m_size; }
    bool ReadAt(std::size_t offset, std::span<std::uint8_t> into) const override;

private:
    int m_descriptor = -1;
    std::size_t m_size = 0;
};

// A source read front to back through a buffer, so that a parser's small reads cost no
// system call each. Like ByteReader, a short read is an empty optional and moves nothing.
class SourceReader {
public:
    explicit SourceReader(const ByteSource& source, std::size_t position = 0);

    std::size_t position() const { return m_start + m_at; }
    std::size_t remaining() const { return m_source.size() - position(); }

    [[nodiscard]] bool seek(std::size_t position);
    [[nodiscard]] bool skip(std::size_t count);
    [[nodiscard]] std::optional<std::uint8_t> u8()
    {
        if (m_at == m_held.size() && !Hold(1))
            return std::nullopt;
        return m_held[m_at++];
    }
    // The next `count` bytes, valid until the next call.
    [[nodiscard]] std::optional<std::span<const std::uint8_t>> bytes(std::size_t count);
    // The next into.size() bytes, copied.
    [[nodiscard]] bool read(std::span<std::uint8_t> into);

private:
    // At least `count` bytes held from the position on.
    bool Hold(std::size_t count);

    const ByteSource& m_source;
    std::vector<std::uint8_t> m_held;
    std::size_t m_start = 0;  // the source offset of m_held[0]
    std::size_t m_at = 0;     // the position within m_held
};

}  // namespace foundation
