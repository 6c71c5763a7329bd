#pragma once

#include <span>
#include <string>
#include <vector>

// The pictures last opened, newest first, kept in the user settings ("Recent Pictures") and
// offered again at the picture step. Files that are gone drop out when the list is read.

namespace app {

inline constexpr std::size_t kRecentPictures = 8;

// `path` first, an older entry of the same file taken out, the list cut to its length.
std::vector<std::string> WithRecent(std::span<const std::string> recent, const std::string& path);

std::vector<std::string> RecentPictures();
void RememberRecentPicture(const std::string& path);

}  // namespace app
