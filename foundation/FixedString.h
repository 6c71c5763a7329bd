#pragma once

#include <cstdint>
#include <string_view>

namespace foundation {

// A non-owning string over a caller's buffer of `capacity` bytes (NUL included).
// It never allocates and never fails: text that does not fit is cut at
// capacity - 1 bytes, reads outside the text give 0.
// Capacities in use: 260 paths, 64 and 1024 names and texts, 32 names inside
// resource descriptions, 8 and 5 short labels and extensions.
struct FixedString {
    char* data = nullptr;
    std::int32_t capacity = 0;

    FixedString() = default;
    FixedString(char* buffer, std::int32_t bufferCapacity) { Attach(buffer, bufferCapacity); }
    // A FixedString is a view: copying it would alias the same buffer.
    FixedString(const FixedString&) = delete;
    FixedString& operator=(const FixedString&) = delete;

    void Attach(char* buffer, std::int32_t bufferCapacity);
    std::int32_t Length() const;
    char* Clear();
    // Appends at most `count` bytes of `text` (all of it when `count` is negative),
    // stopping at a NUL inside it; returns the number of bytes copied.
    std::int32_t Append(const char* text, std::int32_t count = -1);
    std::int32_t Append(const FixedString& other, std::int32_t count = -1) { return Append(other.data, count); }
    std::int32_t Assign(const char* text);
    std::int32_t Assign(const FixedString& other) { return Assign(other.data); }
    std::int32_t AppendChar(char c);
    std::int32_t AppendInt(int n);
    char CharAt(std::int32_t index) const;
    char* Data() const { return data; }
    std::string_view View() const
    {
        return data ? std::string_view(data, static_cast<std::size_t>(Length())) : std::string_view();
    }

    int Compare(const FixedString& other) const;
    int CompareNoCase(const FixedString& other) const;
    int CompareNoCase(const char* text, std::int32_t length) const;
};

// A FixedString with its own buffer, for the common fixed capacities.
template <std::int32_t N> struct FixedStringBuffer : FixedString {
    static_assert(N > 0);
    char buffer[N];
    FixedStringBuffer()
        : FixedString(buffer, N)
    {
    }
    explicit FixedStringBuffer(const char* text)
        : FixedString(buffer, N)
    {
        Append(text);
    }
};

using PathString = FixedStringBuffer<260>;
using NameString = FixedStringBuffer<64>;

// Directory (up to and including the last '\' or '/'), name, and extension (from the
// last '.' after that separator). Outputs are cleared, then filled by truncating appends.
void SplitPath(std::string_view path, FixedString& dir, FixedString& name, FixedString& ext);
// Name and extension: the path without its directory.
void FileNameOfPath(std::string_view path, FixedString& out);
// Directory and name into `out`; the extension into `ext`.
void PathWithoutExtension(std::string_view path, FixedString& out, FixedString& ext);

}  // namespace foundation
