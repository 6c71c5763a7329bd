#pragma once

#include <cstddef>

// What the catalog dialog lets a player enter, and what it says when the price is out of
// range. The dialog, the command line and the edits of saved paintings all keep to it.

namespace painting {

inline constexpr int kHighestPrice = 15000;
// The dialog's fields keep one character less than their buffers of 40 and 300 bytes, which
// hold the terminator too. The title is then kept in a larger buffer of 52 bytes on its way
// to the file, but nothing longer than the dialog's 39 characters ever reaches it.
inline constexpr std::size_t kTitleCharacters = 39;
inline constexpr std::size_t kDescriptionCharacters = 299;

inline constexpr const char* kTooExpensive = "Painting price must be less than \u00a715,000. Please lower the price.";
inline constexpr const char* kNegative = "Painting price must be greater than or equal to \u00a70. Please raise the price.";

}  // namespace painting
