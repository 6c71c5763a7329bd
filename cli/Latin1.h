#pragma once

#include <optional>
#include <string>
#include <string_view>

// The game keeps its texts in a single-byte code page (Latin-1: one byte per character); a
// terminal and the command line speak UTF-8. Texts cross between the two here.

namespace cli {

// Every byte of a Latin-1 text as its character in UTF-8.
std::string Utf8FromLatin1(std::string_view latin1);

// A UTF-8 text as Latin-1 bytes, or why it cannot be: it is not UTF-8, or it holds a
// character that Latin-1 has not (named in the reason).
struct Latin1Text {
    std::optional<std::string> text;
    std::string problem;
};
Latin1Text Latin1FromUtf8(std::string_view utf8);

}  // namespace cli
