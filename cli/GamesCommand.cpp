// pictoria-cli games [--choose N]: the installations of the game found on this machine,
// numbered as `export --game N` takes them; the one paintings go to is marked, and may be
// changed for the wizard and the commands alike.

#include "Arguments.h"
#include "Commands.h"
#include "GameFolders.h"

#include "game/GameChoice.h"
#include "platform/settings/GameSettings.h"

#include <climits>
#include <cstdio>

namespace cli {

namespace {

// Lists the installations of the game that platform::FindGameNow finds, numbered from 1, and can
// record one as the installation paintings go to. RunGames writes the --choose choice before
// listing, so the '*' mark already shows the new choice. GameObjectsFolder uses the same numbering
// for other commands. There, 0 stands for the chosen installation, refused with Several's message
// when there are several installations and none is chosen.
constexpr const char* kHelp =
    "Looks for The Nimos in our own settings and in every Wine prefix of this user: $WINEPREFIX, "
    "~/.wine, ~/.local/share/wineprefixes/*, Lutris (its games' prefix: and ~/Games/*), Bottles "
    "(native and Flatpak) and Steam's Proton (compatdata of every Steam library, native and "
    "Flatpak). Each installation is listed with its kind, the game's folder and its "
    "GameData/UserObjects folder with the number of objects in it; '*' marks the one paintings "
    "go to. With --choose N, installation N becomes the one paintings go to, in Pictoria and in "
    "`export --game` and `list --game` without a number. Exits with 1 when none is found.";

// Which installations there are, for a refusal that must name them.
std::string Several(const game::GameChoice& choice)
{
    // The message states the count so the user sees why no installation can be taken by default.
    return "The Nimos is installed " + std::to_string(choice.installations.size())
        + " times and none is chosen: name one with --game N, or choose one for good with "
          "pictoria-cli games --choose N (see pictoria-cli games)";
}

}  // namespace

int RunGames(int argc, char** argv)
{
    int choose = 0;
    const CommandLine line{"games",
                           {"[--choose N]"},
                           kHelp,
                           {Integer("--choose", "N", "makes installation N the one paintings go to", choose, 1, INT_MAX)
                                .Values("the numbers this command lists")},
                           0,
                           0};
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    // choice is not const because it goes to ChooseInstallation before the listing reads
    // choice.chosen.
    game::GameChoice choice = platform::FindGameNow();
    if (choice.installations.empty()) {
        std::fprintf(stderr, "pictoria-cli games: The Nimos was not found\n");
        return 1;
    }
    if (choose > 0) {
        // The numbers shown start at 1 and the Integer range keeps choose at least 1, so choose 2
        // selects index 1.
        const std::size_t index = static_cast<std::size_t>(choose) - 1;
        if (index >= choice.installations.size())
            return Fail(line.name, "there is no installation " + std::to_string(choose) + "; there are "
                                       + std::to_string(choice.installations.size()));
        // An installation without GameData is refused before anything is written to the settings.
        if (!choice.installations[index].Usable())
            return Fail(line.name, "the game at " + choice.installations[index].gameFolder.string()
                                       + " has no GameData folder, so paintings cannot go there");
        if (!platform::ChooseInstallation(choice, index))
            return Fail(line.name, "the choice could not be written to Pictoria's settings");
    }
    for (std::size_t i = 0; i < choice.installations.size(); ++i) {
        const game::Installation& installation = choice.installations[i];
        // Each entry starts with its number, a '*' or a space, and its kind, for example "2* "
        // followed by the kind text.
        std::printf("%zu%s %s\n", i + 1, choice.chosen == i ? "*" : " ", game::KindText(installation).c_str());
        if (!installation.prefix.empty())
            std::printf("   prefix:  %s\n", installation.prefix.c_str());
        std::printf("   game:    %s\n", installation.gameFolder.c_str());
        // There are three cases: no GameData at all, an objects folder not yet made, or an
        // existing folder with its object count.
        if (!installation.Usable())
            std::printf("   objects: none (the game has no GameData folder)\n");
        else if (!installation.objectsFolderExists)
            std::printf("   objects: %s (not made yet)\n", installation.objectsFolder.c_str());
        else
            std::printf("   objects: %s (%zu object%s)\n", installation.objectsFolder.c_str(), installation.objectCount,
                        installation.objectCount == 1 ? "" : "s");
    }
    // Only a reminder: the listing still ends with status 0.
    if (choice.ShouldAsk())
        std::printf("Several installations and none chosen: choose one with pictoria-cli games --choose N, or in "
                    "Pictoria.\n");
    return 0;
}

foundation::Refusable<std::string> GameObjectsFolder(int number, bool toRead)
{
    using Result = foundation::Refusable<std::string>;
    const game::GameChoice choice = platform::FindGameNow();
    // Chosen may be null, for example when nothing is chosen; that case is refused below if no
    // number picks another installation.
    const game::Installation* installation = choice.Chosen();
    // Several and none chosen: taking the first would put paintings where the user may not look.
    if (number == 0 && choice.ShouldAsk())
        return Result::Refuse(Several(choice));
    if (number > 0) {
        // A number beyond the list gives null: 3 with two installations is refused.
        installation = static_cast<std::size_t>(number) <= choice.installations.size()
            ? &choice.installations[static_cast<std::size_t>(number) - 1]
            : nullptr;
        if (!installation)
            return Result::Refuse("there is no installation " + std::to_string(number) + " (see pictoria-cli games)");
    }
    if (!installation)
        return Result::Refuse("The Nimos was not found (see pictoria-cli games)");
    // For reading, the objects folder path is returned as it stands, whether or not the folder
    // exists.
    if (toRead && installation->Usable())
        return installation->objectsFolder.string();
    // Otherwise the folder comes from ChooseSaveFolder and is refused unless it lies inside the
    // game.
    const game::SaveFolder folder = game::ChooseSaveFolder(installation, {});
    if (!folder.inGame)
        return Result::Refuse("the game at " + installation->gameFolder.string()
                              + " has no GameData/UserObjects folder");
    return folder.folder.string();
}

}  // namespace cli
