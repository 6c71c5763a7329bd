#pragma once

#include <cstdint>

// Reading the command line's values the same way in every command.

namespace cli {

// Four characters ("STR#"), or a number ("0x00435354" for the caret text type).
bool ParseTypeCode(const char* text, std::uint32_t& type);

}  // namespace cli
