#pragma once

#include "game/GameChoice.h"
#include "game/Prefixes.h"

#include <string>
#include <vector>

// What the file dialogs' side bar offers besides the usual places: every game found, and the
// roots of the Wine, Lutris, Bottles and Proton prefixes. They sit under dot-folders (~/.wine,
// ~/.var, ~/.local/share, ~/.steam) that the dialogs keep hidden, so where the game was not
// found this is how a user clicks their way into a prefix.

namespace app {

// Each installation's objects folder (its game folder while it has none), then each prefix's
// root; each folder once, in that order.
std::vector<std::string> GamePlaces(const std::vector<game::Installation>& installations,
                                    const std::vector<game::Prefix>& prefixes);

// The same for the installations known now and the prefixes on this machine.
std::vector<std::string> FindGamePlaces(const game::GameChoice& game);

}  // namespace app
