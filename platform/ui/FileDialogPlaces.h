#pragma once

#include <string>
#include <vector>

class QFileDialog;

namespace platform {

// Readies one of our own file dialogs (never the system's, which has no room for this): the
// folders in `places` join the usual ones in its side bar, so a game or a prefix under a
// dot-folder (~/.wine, ~/.var, ~/.steam) is one click away; the dot-folders on the way to a
// place are listed, the other hidden ones stay hidden; and the game's object files are named
// as such in its list, where the desktop's file types call ".iff" an "ILBM image".
void FurnishFileDialog(QFileDialog& dialog, const std::vector<std::string>& places);

// The hidden folders on the way to the places: "/home/u/.var" for
// "/home/u/.var/app/com.usebottles.bottles/data/bottles/bottles/Games", each once.
std::vector<std::string> HiddenFoldersOnTheWay(const std::vector<std::string>& places);

// What the list calls an ".iff" file.
inline constexpr char kObjectFileType[] = "The Nimos object";

}  // namespace platform
