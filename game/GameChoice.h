#pragma once

#include "game/Installations.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Which installation the painting goes to. A folder the user picked by hand wins; then the
// installation the user chose earlier among several; then the only one known. With several
// and no choice remembered the first is taken and the user should be asked once. Our own
// machine-wide setting is known first, before the prefixes.

namespace game {

// What the user's and the machine's settings say; empty texts are unset.
struct GameSettings {
    std::string pickedFolder;  // a folder picked by hand
    std::string chosenFolder;  // the game folder chosen among several
    std::string machineValue;  // NIMOS_DATA of our machine-wide settings
};

enum class ChoiceReason {
    None,        // no usable installation
    Picked,      // the folder picked by hand
    Remembered,  // the earlier choice among several
    Only,        // the only usable one
    First,       // several, none chosen yet: ask the user
};

struct GameChoice {
    std::vector<Installation> installations;  // every one known, the picked folder first
    std::optional<std::size_t> chosen;        // index into installations
    ChoiceReason reason = ChoiceReason::None;

    const Installation* Chosen() const { return chosen ? &installations[*chosen] : nullptr; }
    bool ShouldAsk() const { return reason == ChoiceReason::First; }
};

// The choice among `installations` (no disk access). `remembered` is the game folder chosen
// earlier; it counts only while it is still among them.
GameChoice ChooseInstallation(std::vector<Installation> installations, const std::string& remembered);

// Everything known from the settings and the prefixes of `places`, then the choice.
GameChoice FindGame(const GameSettings& settings, const Places& places);

// Where the save dialog opens: the chosen game's objects folder when there is one (made when
// GameData exists without it), else the first existing of `fallbacks` (documents, pictures,
// home). `inGame` tells which.
struct SaveFolder {
    std::filesystem::path folder;
    bool inGame = false;
};
SaveFolder ChooseSaveFolder(const Installation* chosen, const std::vector<std::filesystem::path>& fallbacks);

// Whether the game will load a painting saved at `file`: an .iff file directly in the
// installation's objects folder.
bool GameWillSee(const std::filesystem::path& file, const Installation& installation);

// The installation of `choice` whose game will load a painting saved at `file`: the chosen one
// when it will, else any other found; none when no game will.
std::optional<std::size_t> InstallationSeeing(const std::filesystem::path& file, const GameChoice& choice);

}  // namespace game
