#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Resource type codes: a 32-bit value whose bytes, from the most significant
// down, are its characters ("SPR2" = 0x53505232).

namespace foundation {

// A four-character type code ("SPR2" = 0x53505232): its big-endian bytes are the characters.
constexpr std::uint32_t TypeCode(const char (&text)[5])
{
    return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16)
        | (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

inline constexpr std::uint32_t kAnyTypeCode = 0x2A2A2A2A;  // "****"

// A number given as a type is left-aligned: 'A' (0x41) means "A\0\0\0".
std::uint32_t AlignTypeCode(std::uint32_t code);

// The first up to four characters of `extension` (given without its '.'), first
// character in the top byte, missing characters 0.
std::uint32_t TypeCodeFromExtension(std::string_view extension);

// "." and the characters of the top three bytes ("SPR2" gives ".SPR"); ".*" for
// "****". Zero bytes end the extension early.
std::string ExtensionFromTypeCode(std::uint32_t code);

// The four characters of a code for messages and listings; bytes outside
// printable ASCII are shown as '?'.
std::string TypeCodeText(std::uint32_t code);

// The code of a four-character text (shorter texts are padded with blanks, as
// the game's type names are); longer texts give their first four.
std::uint32_t TypeCodeFromText(std::string_view text);

}  // namespace foundation
