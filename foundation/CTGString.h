#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {

// The owning byte string. Holds bytes, not characters; comparison is byte-wise
// unsigned and case-sensitive. Misuse (a position beyond the length, a length
// beyond 32 bits) throws std::out_of_range "Out of range exception occurred" or
// std::length_error "Length exception occurred"; nothing catches those.
class CTGString {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    CTGString() = default;
    CTGString(const char* text);  // NOLINT: implicit, like the string it stands for
    CTGString(const char* bytes, std::size_t count);
    explicit CTGString(std::string_view bytes);
    CTGString(const CTGString&) = default;
    CTGString(CTGString&&) noexcept = default;
    CTGString& operator=(const CTGString&) = default;
    CTGString& operator=(CTGString&&) noexcept = default;
    CTGString& operator=(const char* text);
    virtual ~CTGString() = default;

    // Only the space 0x20 is trimmed; tabs and other blanks stay.
    virtual void TrimLeft();
    virtual void TrimRight();
    virtual void Trim();  // TrimLeft then TrimRight, through the virtual table

    CTGString& assign(const char* bytes, std::size_t count);
    CTGString& append(const CTGString& other);
    CTGString& append(const char* text);
    CTGString& append(const char* bytes, std::size_t count);
    CTGString& append(char c);
    CTGString& operator+=(const CTGString& other) { return append(other); }
    CTGString& operator+=(const char* text) { return append(text); }
    CTGString& operator+=(char c) { return append(c); }

    // Removes `count` bytes from `pos` (fewer at the end); pos > length throws.
    CTGString& erase(std::size_t pos, std::size_t count = npos);
    // Copy of `count` bytes from `pos` (fewer at the end); pos > length throws.
    CTGString substr(std::size_t pos, std::size_t count = npos) const;

    // Bounds-checked: index >= length throws.
    char& operator[](std::size_t index);
    char operator[](std::size_t index) const;
    char& at(std::size_t index) { return (*this)[index]; }
    char at(std::size_t index) const { return (*this)[index]; }

    std::uint32_t length() const { return static_cast<std::uint32_t>(m_bytes.size()); }
    std::uint32_t size() const { return length(); }
    bool empty() const { return m_bytes.empty(); }
    const char* c_str() const { return m_bytes.c_str(); }
    const char* data() const { return m_bytes.data(); }
    std::string_view view() const { return m_bytes; }
    const std::string& str() const { return m_bytes; }

    // -1, 0 or 1: unsigned bytes over the common length, then the shorter first.
    int compare(const CTGString& other) const;

    friend bool operator==(const CTGString& a, const CTGString& b) { return a.m_bytes == b.m_bytes; }
    friend bool operator<(const CTGString& a, const CTGString& b) { return a.compare(b) < 0; }
    friend bool operator>(const CTGString& a, const CTGString& b) { return a.compare(b) > 0; }
    friend bool operator<=(const CTGString& a, const CTGString& b) { return a.compare(b) <= 0; }
    friend bool operator>=(const CTGString& a, const CTGString& b) { return a.compare(b) >= 0; }

private:
    void CheckGrowth(std::size_t extra) const;

    std::string m_bytes;
};

CTGString operator+(const CTGString& a, const CTGString& b);
CTGString operator+(const CTGString& a, const char* b);
CTGString operator+(const char* a, const CTGString& b);

}  // namespace foundation
