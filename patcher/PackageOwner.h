#pragma once

#include <optional>
#include <string>

// The package whose file list in `listsFolder` names `file` (as given, or as the link-free path it resolves to);
// nothing when no list does or the lists cannot be read. dpkg keeps one "<package>.list" (or
// "<package>:<arch>.list") per package, one installed path a line. The lists are read up to a bound, so a
// damaged or huge record cannot hold the patcher.
std::optional<std::string> PackageOwning(const std::string& file, const std::string& listsFolder);
