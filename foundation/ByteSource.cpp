/*
 * Reads bytes from two kinds of source: a span held in memory, and a file read with pread. Each
 * source checks the whole range against its size before copying anything. SourceReader works over
 * either one through a window: m_held's first byte sits at source offset m_start, and m_at is the
 * read position inside it. Small reads are served from the window, and Hold refills it in pieces
 * of at least kReadAhead bytes. A seek inside the window only moves m_at; a seek elsewhere drops
 * the window, so the next read fetches from the new place.
 */
#include "foundation/ByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace foundation {

namespace {

// Enough that reading costs few system calls, small beside any picture's rows.
constexpr std::size_t kReadAhead = 64 * 1024;

}  // namespace

bool MemoryBytes::ReadAt(std::size_t offset, std::span<std::uint8_t> into) const
{
    // The check subtracts rather than adds, so offset plus size cannot wrap: with 10 bytes, offset
    // 8 and a size of 4 fails because 4 > 10 - 8.
    if (offset > m_bytes.size() || into.size() > m_bytes.size() - offset)
        return false;
    if (!into.empty())
        std::memcpy(into.data(), m_bytes.data() + offset, into.size());
    return true;
}

FileBytes::~FileBytes()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

bool FileBytes::ReadAt(std::size_t offset, std::span<std::uint8_t> into) const
{
    if (offset > m_size || into.size() > m_size - offset)
        return false;
    for (std::size_t done = 0; done < into.size();) {
        // pread leaves the descriptor's own offset alone, and a read cut by a signal (EINTR) is
        // simply retried.
        const ssize_t got = ::pread(m_descriptor, into.data() + done, into.size() - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // A result of 0 means the file ended before m_size, for instance after being cut short
        // since it was opened; the whole read then fails rather than returning fewer bytes.
        if (got <= 0)
            return false;
        done += std::size_t(got);
    }
    return true;
}

SourceReader::SourceReader(const ByteSource& source, std::size_t position)
    : m_source(source)
    , m_start(std::min(position, source.size()))
{
}

bool SourceReader::seek(std::size_t position)
{
    if (position > m_source.size())
        return false;
    // A position exactly at the window's end stays in it with m_at equal to m_held.size(), and the
    // next read refills.
    if (position >= m_start && position <= m_start + m_held.size()) {
        m_at = position - m_start;
    } else {
        m_held.clear();
        m_start = position;
        m_at = 0;
    }
    return true;
}

bool SourceReader::skip(std::size_t count)
{
    return count <= remaining() && seek(position() + count);
}

bool SourceReader::Hold(std::size_t count)
{
    if (m_held.size() - m_at >= count)
        return true;
    if (count > remaining())
        return false;
    // What is still unread moves to the front; the rest is read after it. The position
    // stays where it was, read or not.
    const std::size_t kept = m_held.size() - m_at;
    std::copy(m_held.begin() + std::ptrdiff_t(m_at), m_held.end(), m_held.begin());
    m_start += m_at;
    m_at = 0;
    // With 100 bytes held, m_at 90 and count 20, the 10 unread bytes have moved to the front and
    // m_start has advanced by 90. The window now grows to min(remaining, 64 KiB), and only the
    // part after the 10 kept bytes is read.
    m_held.resize(std::min(remaining(), std::max(count, kReadAhead)));
    if (m_source.ReadAt(m_start + kept, std::span(m_held).subspan(kept)))
        return true;
    // On failure the window shrinks back to the kept bytes, so the position and the bytes already
    // held stay valid.
    m_held.resize(kept);
    return false;
}

std::optional<std::span<const std::uint8_t>> SourceReader::bytes(std::size_t count)
{
    if (!Hold(count))
        return std::nullopt;
    // The span points into m_held, so the next Hold that copies or resizes invalidates it.
    std::span<const std::uint8_t> taken(m_held.data() + m_at, count);
    m_at += count;
    return taken;
}

bool SourceReader::read(std::span<std::uint8_t> into)
{
    // Large reads go straight to the source, past the buffer.
    if (into.size() > kReadAhead && m_held.size() - m_at < into.size()) {
        // Bytes already held are copied first and the rest is read straight into `into` after
        // them. The window is then emptied and the position set past the read, so a large read is
        // never copied twice.
        const std::size_t kept = m_held.size() - m_at;
        if (into.size() > remaining())
            return false;
        if (!m_source.ReadAt(position() + kept, into.subspan(kept)))
            return false;
        std::copy(m_held.begin() + std::ptrdiff_t(m_at), m_held.end(), into.begin());
        const std::size_t end = position() + into.size();
        m_held.clear();
        m_start = end;
        m_at = 0;
        return true;
    }
    auto taken = bytes(into.size());
    if (!taken)
        return false;
    std::copy(taken->begin(), taken->end(), into.begin());
    return true;
}

}  // namespace foundation
