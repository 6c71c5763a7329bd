/*
 * Treats a caller-owned char buffer of a given capacity as a NUL-terminated string that is never
 * written past capacity - 1. Text that does not fit is cut. Length scans only within the capacity,
 * so a buffer with no NUL reads as capacity - 1 bytes. Assign, AppendChar and AppendInt write
 * through Append. The path helpers split a path into folder, name and extension, each held in a
 * fixed buffer.
 */
#include "foundation/FixedString.h"

#include "foundation/NoCase.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace foundation {

void FixedString::Attach(char* buffer, std::int32_t bufferCapacity)
{
    data = buffer;
    capacity = bufferCapacity;
    // Only a usable buffer is emptied. With a null buffer or zero capacity, the other methods
    // treat the string as empty and write nothing.
    if (data && capacity > 0)
        data[0] = '\0';
}

std::int32_t FixedString::Length() const
{
    if (!data || capacity <= 0)
        return 0;
    const void* nul = std::memchr(data, '\0', static_cast<std::size_t>(capacity));
    // With capacity 8 and no NUL among the first 8 bytes, the length is 7, the most that fits
    // beside a terminator.
    return nul ? static_cast<std::int32_t>(static_cast<const char*>(nul) - data) : capacity - 1;
}

char* FixedString::Clear()
{
    if (data && capacity > 0)
        data[0] = '\0';
    return data;
}

std::int32_t FixedString::Append(const char* text, std::int32_t count)
{
    if (!text || !data || capacity <= 0)
        return 0;
    std::int32_t length = Length();
    // A negative count takes the text up to its NUL. Otherwise at most count bytes are taken, or
    // fewer if a NUL comes first.
    std::size_t wanted = count < 0 ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(count));
    std::size_t room = static_cast<std::size_t>(capacity - length - 1);
    // With capacity 8 and length 5, room is 2, so appending "abcd" copies "ab" and returns 2.
    std::size_t n = wanted < room ? wanted : room;
    std::memmove(data + length, text, n);  // text may lie inside our own buffer
    data[length + static_cast<std::int32_t>(n)] = '\0';
    return static_cast<std::int32_t>(n);
}

std::int32_t FixedString::Assign(const char* text)
{
    if (text == data && text) {
        // Assigning a string to itself leaves it as it is (cut to the capacity).
        std::int32_t length = Length();
        return length;
    }
    // Returns the number of bytes kept, which is less than the text's length when it was cut to
    // fit.
    Clear();
    return Append(text, -1);
}

std::int32_t FixedString::AppendChar(char c)
{
    char one[2] = {c, '\0'};
    return Append(one, 1);
}

std::int32_t FixedString::AppendInt(int n)
{
    char text[16];
    // Sixteen bytes hold any 32-bit int in decimal: -2147483648 is 11 characters plus the
    // terminator.
    std::snprintf(text, sizeof text, "%d", n);
    return Append(text, -1);
}

char FixedString::CharAt(std::int32_t index) const
{
    if (index < 0 || index >= Length())
        return 0;
    return data[index];
}

int FixedString::Compare(const FixedString& other) const
{
    std::string_view a = View();
    std::string_view b = other.View();
    for (std::size_t i = 0;; ++i) {
        // Past its end each side reads as 0, so the loop stops at the first difference or when
        // both end; "ab" against "abc" compares 0 with 'c' and gives -1.
        unsigned ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
        unsigned cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0u;
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

namespace {

}  // namespace

int FixedString::CompareNoCase(const FixedString& other) const { return CompareNoCase(other.data, other.Length()); }

int FixedString::CompareNoCase(const char* text, std::int32_t length) const
{
    // A null text or a negative length compares as the empty string.
    if (!text || length < 0)
        length = 0;
    return foundation::CompareNoCase(View(), std::string_view(text ? text : "", static_cast<std::size_t>(length)));
}

namespace {

struct PathParts {
    std::string_view dir, name, ext;
};

PathParts Split(std::string_view path)
{
    std::size_t separator = path.find_last_of("\\/");
    std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    std::size_t dot = path.find_last_of('.');
    // A dot counts only inside the last component. In "a.b/c" the dot lies before the name, so the
    // extension is empty; in "dir/f.txt" the extension is ".txt", dot included.
    std::size_t extStart = (dot != std::string_view::npos && dot >= nameStart) ? dot : path.size();
    return {path.substr(0, nameStart), path.substr(nameStart, extStart - nameStart), path.substr(extStart)};
}

void AppendView(FixedString& out, std::string_view text)
{
    // Append stops at a NUL, as the text would when held in a C buffer.
    out.Append(text.data(), static_cast<std::int32_t>(text.size() > 0x7FFFFFFF ? 0x7FFFFFFF : text.size()));
}

}  // namespace

void SplitPath(std::string_view path, FixedString& dir, FixedString& name, FixedString& ext)
{
    // A copy, so that an output may be the very buffer the path lives in.
    std::string copy(path);
    PathParts parts = Split(copy);
    dir.Clear();
    name.Clear();
    ext.Clear();
    AppendView(dir, parts.dir);
    AppendView(name, parts.name);
    AppendView(ext, parts.ext);
}

void FileNameOfPath(std::string_view path, FixedString& out)
{
    PathString dir, name, ext;
    SplitPath(path, dir, name, ext);
    out.Clear();
    // Name and extension go in together, so "C:\dir\file.txt" gives "file.txt", cut to out's
    // capacity.
    out.Append(name);
    out.Append(ext);
}

void PathWithoutExtension(std::string_view path, FixedString& out, FixedString& ext)
{
    PathString dir, name, extension;
    SplitPath(path, dir, name, extension);
    // out receives folder and name, and ext receives the extension with its dot: "a/b.c" gives
    // "a/b" and ".c".
    out.Clear();
    out.Append(dir);
    out.Append(name);
    ext.Clear();
    ext.Append(extension);
}

}  // namespace foundation
