#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// File access for discovery that cannot hang or run away: only regular files are read (a
// FIFO or a device never is), up to a size; folders are listed up to a count; every error
// (missing, denied, a link loop) gives nothing.

namespace game::detail {

inline constexpr std::size_t kMaxListedEntries = 4096;

// The whole file when it is a regular file of at most `limit` bytes.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, std::size_t limit);

// The entries of a folder (links not followed), at most `limit`, sorted by name.
std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& folder,
                                              std::size_t limit = kMaxListedEntries);

bool IsFolder(const std::filesystem::path& path);
bool IsRegularFile(const std::filesystem::path& path);

// `base` / `name` where an entry of `base` matches `name` without regard to case (the exact
// name first); nothing when none does.
std::optional<std::filesystem::path> ChildNoCase(const std::filesystem::path& base, const std::string& name);

}  // namespace game::detail
