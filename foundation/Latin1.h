#pragma once

#include "foundation/Refusable.h"

#include <cstddef>
#include <string>
#include <string_view>

// The game keeps its texts in a single-byte code page (Latin-1: one byte per character); a
// terminal, the command line and the window's fields speak UTF-8. Texts cross between the two
// here, so both refuse the same characters in the same words.

namespace foundation {

// Every byte of a Latin-1 text as its character in UTF-8.
std::string Utf8FromLatin1(std::string_view latin1);

// Why a text cannot be Latin-1: it is not UTF-8, or it holds a character that Latin-1 has not
// (named in `problem`). `at` and `length` give the bytes of the first character refused, so a
// field can put its cursor there.
struct Latin1Refusal {
    std::string problem;
    std::size_t at = 0;
    std::size_t length = 0;
};
// A UTF-8 text as Latin-1 bytes, or why it cannot be.
using Latin1Text = Refusable<std::string, Latin1Refusal>;
Latin1Text Latin1FromUtf8(std::string_view utf8);

}  // namespace foundation
