/*
 * Wraps std::string as a byte string whose length must fit a 32-bit count. An assign or append
 * that would pass kMaxLength throws std::length_error, and a bad position or index throws
 * std::out_of_range. Every constructor and append form funnels into append(bytes, count), which
 * checks growth before touching the bytes, so a throwing append leaves the string unchanged.
 * Ordering is by unsigned bytes, then by length.
 */
#include "foundation/CTGString.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace foundation {

namespace {

constexpr std::size_t kMaxLength = 0xFFFFFFFEu;  // lengths are 32-bit counts

[[noreturn]] void ThrowOutOfRange() { throw std::out_of_range("Out of range exception occurred"); }
[[noreturn]] void ThrowLength() { throw std::length_error("Length exception occurred"); }

}  // namespace

CTGString::CTGString(const char* text) { append(text); }

CTGString::CTGString(const char* bytes, std::size_t count) { append(bytes, count); }

CTGString::CTGString(std::string_view bytes) { append(bytes.data(), bytes.size()); }

CTGString& CTGString::operator=(const char* text)
{
    // The text goes into a copy first, so a pointer into this string's own bytes is read before
    // those bytes are replaced, and a throw leaves this string intact.
    CTGString copy(text);
    m_bytes.swap(copy.m_bytes);
    return *this;
}

void CTGString::CheckGrowth(std::size_t extra) const
{
    // Subtracting from the limit avoids wrap: once the size is already kMaxLength, any extra above
    // 0 throws.
    if (extra > kMaxLength - m_bytes.size())
        ThrowLength();
}

void CTGString::TrimLeft()
{
    std::size_t first = m_bytes.find_first_not_of(' ');
    // npos means the string is all spaces, so all of it goes; in "  ab" first is 2, and two bytes
    // are erased.
    m_bytes.erase(0, first == std::string::npos ? m_bytes.size() : first);
}

void CTGString::TrimRight()
{
    std::size_t last = m_bytes.find_last_not_of(' ');
    // For "ab  ", last is 1 and the erase from 2 keeps "ab"; an empty or all-space string becomes
    // empty.
    m_bytes.erase(last == std::string::npos ? 0 : last + 1);
}

void CTGString::Trim()
{
    TrimLeft();
    TrimRight();
}

CTGString& CTGString::assign(const char* bytes, std::size_t count)
{
    if (count > kMaxLength)
        ThrowLength();
    m_bytes.assign(bytes, count);
    return *this;
}

CTGString& CTGString::append(const CTGString& other) { return append(other.m_bytes.data(), other.m_bytes.size()); }

CTGString& CTGString::append(const char* text)
{
    // A null pointer appends nothing instead of reaching strlen.
    if (!text)
        return *this;
    return append(text, std::strlen(text));
}

CTGString& CTGString::append(const char* bytes, std::size_t count)
{
    CheckGrowth(count);
    // A zero count skips std::string::append entirely, so a null pointer with count 0 is never
    // passed on.
    if (count)
        m_bytes.append(bytes, count);
    return *this;
}

CTGString& CTGString::append(char c)
{
    CheckGrowth(1);
    m_bytes.push_back(c);
    return *this;
}

CTGString& CTGString::erase(std::size_t pos, std::size_t count)
{
    if (pos > m_bytes.size())
        ThrowOutOfRange();
    m_bytes.erase(pos, count);
    return *this;
}

CTGString CTGString::substr(std::size_t pos, std::size_t count) const
{
    if (pos > m_bytes.size())
        ThrowOutOfRange();
    // A count of npos is clamped to the bytes after pos, so substr(3) of "hello" gives "lo".
    std::size_t n = std::min(count, m_bytes.size() - pos);
    return CTGString(m_bytes.data() + pos, n);
}

char& CTGString::operator[](std::size_t index)
{
    if (index >= m_bytes.size())
        ThrowOutOfRange();
    return m_bytes[index];
}

char CTGString::operator[](std::size_t index) const
{
    if (index >= m_bytes.size())
        ThrowOutOfRange();
    return m_bytes[index];
}

int CTGString::compare(const CTGString& other) const
{
    std::size_t common = std::min(m_bytes.size(), other.m_bytes.size());
    int c = common ? std::memcmp(m_bytes.data(), other.m_bytes.data(), common) : 0;  // memcmp is unsigned
    if (c != 0)
        return c < 0 ? -1 : 1;
    if (m_bytes.size() == other.m_bytes.size())
        return 0;
    // When the common prefix is equal, the shorter string sorts first, so "ab" < "abc".
    return m_bytes.size() < other.m_bytes.size() ? -1 : 1;
}

// Each operator copies its left operand and appends to the copy, leaving both arguments unchanged;
// a null char* counts as empty through append.
CTGString operator+(const CTGString& a, const CTGString& b) { return CTGString(a).append(b); }
CTGString operator+(const CTGString& a, const char* b) { return CTGString(a).append(b); }
CTGString operator+(const char* a, const CTGString& b) { return CTGString(a).append(b); }

}  // namespace foundation
