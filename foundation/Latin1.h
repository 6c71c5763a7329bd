#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The game keeps its texts in a single-byte code page (Latin-1: one byte per character); a
// terminal, the command line and the window's fields speak UTF-8. Texts cross between the two
// here, so both refuse the same characters in the same words.

namespace foundation {

// Every byte of a Latin-1 text as its character in UTF-8.
std::string Utf8FromLatin1(std::string_view latin1);

// A UTF-8 text as Latin-1 bytes, or why it cannot be: it is not UTF-8, or it holds a
// character that Latin-1 has not (named in the reason). `at` and `length` give the bytes of
// the first character refused, so a field can put its cursor there.
struct Latin1Text {
    std::optional<std::string> text;
    std::string problem;
    std::size_t at = 0;
    std::size_t length = 0;
};
Latin1Text Latin1FromUtf8(std::string_view utf8);

}  // namespace foundation
