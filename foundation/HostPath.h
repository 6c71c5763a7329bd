#pragma once

#include <string>
#include <string_view>
#include <vector>

// How the paths of the program (built with '\') meet the host's file system.
// Only this helper and FileSystem.cpp talk to the host's file calls.

namespace foundation {

// Turns '\' into '/' and, for every component whose exact name does not exist,
// takes the entry of that directory whose name matches without regard to ASCII case
// (the first in case-insensitive order when several do). Components that match
// nothing are kept as given, so the result also names files about to be created.
std::string ToHostPath(std::string_view path);

// A directory pattern of '*' (any run) and '?' (one byte), matched without regard
// to ASCII case. "*.*" matches every name, as it does on the original platform.
bool MatchPattern(std::string_view pattern, std::string_view name);

// Names (not paths) of the entries of the pattern's directory that match the
// pattern's last component, "." and ".." excluded, sorted without regard to case.
// "Styles\*.PCS" lists the .pcs files of Styles; a pattern without a directory
// looks in the current folder.
std::vector<std::string> FindFiles(std::string_view pattern);

// Whether the path names an existing folder (case-insensitive lookup as above).
// An empty path is the current folder.
bool DirectoryExists(std::string_view path);

}  // namespace foundation
