#pragma once

#include "game/GameChoice.h"

#include <string>

// What the settings say about where the game is: a folder the user picked by hand and the
// installation chosen among several (per-user section "Game"), and NIMOS_DATA of the machine
// key Software\Torva\The Nimos.

namespace platform {

game::GameSettings ReadGameSettings();

// An empty folder forgets the pick.
bool RememberPickedGameFolder(const std::string& folder);
bool RememberChosenInstallation(const game::Installation& installation);

}  // namespace platform
