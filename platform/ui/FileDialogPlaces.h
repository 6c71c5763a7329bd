#pragma once

#include <string>
#include <vector>

class QFileDialog;

namespace platform {

// Readies one of our own file dialogs (never the system's, which has no room for this): the
// folders in `places` join the usual ones in its side bar, so a game or a prefix hidden
// under a dot-folder (~/.wine, ~/.var, ~/.steam) is one click away; and the game's object
// files are named as such in its list, where the desktop's file types call ".iff" an
// "ILBM image".
void FurnishFileDialog(QFileDialog& dialog, const std::vector<std::string>& places);

// What the list calls an ".iff" file.
inline constexpr char kObjectFileType[] = "The Nimos object";

}  // namespace platform
