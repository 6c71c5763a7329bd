// pictoria-cli games: the installations of the game found on this machine, numbered as
// `export --game N` takes them; the one paintings go to is marked.

#include "Arguments.h"
#include "Commands.h"
#include "GameFolders.h"

#include "game/GameChoice.h"
#include "platform/settings/GameSettings.h"

#include <cstdio>

namespace cli {

namespace {

constexpr const char* kHelp =
    "Looks for The Nimos in our own settings and in every Wine prefix of this user: $WINEPREFIX, "
    "~/.wine, ~/.local/share/wineprefixes/*, Lutris (its games' prefix: and ~/Games/*), Bottles "
    "(native and Flatpak) and Steam's Proton (compatdata of every Steam library, native and "
    "Flatpak). Each installation is listed with its kind, the game's folder and its "
    "GameData/UserObjects folder with the number of objects in it; '*' marks the one paintings "
    "go to. Exits with 1 when none is found.";

game::GameChoice Find() { return game::FindGame(platform::ReadGameSettings(), game::PlacesFromEnvironment()); }

}  // namespace

int RunGames(int argc, char** argv)
{
    const CommandLine line{"games", {""}, kHelp, {}, 0, 0};
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    const game::GameChoice choice = Find();
    if (choice.installations.empty()) {
        std::fprintf(stderr, "pictoria-cli games: The Nimos was not found\n");
        return 1;
    }
    for (std::size_t i = 0; i < choice.installations.size(); ++i) {
        const game::Installation& installation = choice.installations[i];
        std::printf("%zu%s %s\n", i + 1, choice.chosen == i ? "*" : " ", game::KindText(installation).c_str());
        if (!installation.prefix.empty())
            std::printf("   prefix:  %s\n", installation.prefix.c_str());
        std::printf("   game:    %s\n", installation.gameFolder.c_str());
        if (!installation.Usable())
            std::printf("   objects: none (the game has no GameData folder)\n");
        else if (!installation.objectsFolderExists)
            std::printf("   objects: %s (not made yet)\n", installation.objectsFolder.c_str());
        else
            std::printf("   objects: %s (%zu object%s)\n", installation.objectsFolder.c_str(), installation.objectCount,
                        installation.objectCount == 1 ? "" : "s");
    }
    if (choice.ShouldAsk())
        std::printf("Several installations: paintings go to the first until one is chosen in Pictoria.\n");
    return 0;
}

std::string GameObjectsFolder(int number, std::string& problem, bool toRead)
{
    const game::GameChoice choice = Find();
    const game::Installation* installation = choice.Chosen();
    if (number > 0) {
        installation = static_cast<std::size_t>(number) <= choice.installations.size()
            ? &choice.installations[static_cast<std::size_t>(number) - 1]
            : nullptr;
        if (!installation) {
            problem = "there is no installation " + std::to_string(number) + " (see pictoria-cli games)";
            return {};
        }
    }
    if (!installation) {
        problem = "The Nimos was not found (see pictoria-cli games)";
        return {};
    }
    if (toRead && installation->Usable())
        return installation->objectsFolder.string();
    const game::SaveFolder folder = game::ChooseSaveFolder(installation, {});
    if (!folder.inGame) {
        problem = "the game at " + installation->gameFolder.string() + " has no GameData/UserObjects folder";
        return {};
    }
    return folder.folder.string();
}

}  // namespace cli
