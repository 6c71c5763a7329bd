#pragma once

#include "game/GameChoice.h"

#include <optional>
#include <string>

// What the settings say about where the game is: a folder the user picked by hand and the
// installation chosen among several (per-user section "Game"), and NIMOS_DATA of the machine
// key Software\Torva\The Nimos.

namespace platform {

game::GameSettings ReadGameSettings();

// The folder of the installation paintings go to (game::FindGame over this user's prefixes).
// A host folder in our own machine-wide settings is taken as it stands, as before, unless a
// folder was picked by hand; a Windows one that no prefix maps is passed on as written when
// nothing else is found. Nothing when the game is not known.
std::optional<std::string> ReadGameFolder();
bool IsGameFolderValue(const std::string& keyPath, const std::string& valueName);

// An empty folder forgets the pick.
bool RememberPickedGameFolder(const std::string& folder);
bool RememberChosenInstallation(const game::Installation& installation);

}  // namespace platform
