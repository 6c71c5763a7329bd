#pragma once

#include "foundation/Refusable.h"

#include <string>

// The installations of the game that `pictoria-cli games` lists, for `export --game`.

namespace cli {

// The objects folder of installation `number` as `games` numbers them, or of the chosen one
// for 0; made when the game's GameData exists without it, unless it is only `toRead`. Refused
// when there is no such installation, or for 0 when there are several and none is chosen.
foundation::Refusable<std::string> GameObjectsFolder(int number, bool toRead = false);

}  // namespace cli
