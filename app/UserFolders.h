#pragma once

#include <filesystem>
#include <vector>

namespace app {

// Where the save dialog and My Paintings open when the game is not known (documents, pictures,
// home): never the program folder.
std::vector<std::filesystem::path> UserFolders();

}  // namespace app
