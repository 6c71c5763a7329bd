#pragma once

#include "game/GameChoice.h"

#include <cstddef>
#include <optional>
#include <string>

// What the settings say about where the game is: a folder the user picked by hand and the
// installation chosen among several (per-user section "Game"), and NIMOS_DATA of the machine
// key Software\Torva\The Nimos.

namespace platform {

game::GameSettings ReadGameSettings();

// The game as this user's settings and prefixes show it now, both read again: a game installed
// or a choice made since the last look is seen.
game::GameChoice FindGameNow();

// The folder of the installation paintings go to (game::FindGame over this user's prefixes).
// A host folder in our own machine-wide settings is taken as it stands, as before, unless a
// folder was picked by hand; a Windows one that no prefix maps is passed on as written when
// nothing else is found. Nothing when the game is not known.
std::optional<std::string> ReadGameFolder();
bool IsGameFolderValue(const std::string& keyPath, const std::string& valueName);

// An empty folder forgets the pick.
bool RememberPickedGameFolder(const std::string& folder);
bool RememberChosenInstallation(const game::Installation& installation);

// Installation `index` of `choice` becomes the one paintings go to, now and in later runs. A
// folder picked by hand is forgotten when another is chosen, since a pick wins every later look.
// False when the settings could not be written (the choice holds for this run all the same).
bool ChooseInstallation(game::GameChoice& choice, std::size_t index);

}  // namespace platform
