#pragma once

#include <cstddef>
#include <string_view>

// Names compared without regard to ASCII case, as the original platform compares file
// names, resource names, extensions and profile keys. Bytes outside A-Z compare as they are.

namespace foundation {

constexpr char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// The difference of the first folded bytes that differ (as unsigned), else of the lengths.
constexpr int CompareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const int ca = static_cast<unsigned char>(LowerAscii(a[i]));
        const int cb = static_cast<unsigned char>(LowerAscii(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

constexpr bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

constexpr bool LessNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) < 0; }

}  // namespace foundation
