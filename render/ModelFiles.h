#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace render {

// Reads a mesh or texture file: the path as given (relative to the current folder), else
// each search folder + "\" + path in the order they were added. Program paths use '\'.
std::optional<std::vector<uint8_t>> ReadModelFile(const std::string& path, const std::vector<std::string>& searchPath);

}  // namespace render
