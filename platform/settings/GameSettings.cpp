/*
 * Collects where the game lives from the per-user file and the machine-wide file, then hands those
 * settings to game::FindGame. FindGameNow and ReadGameFolder both start from ReadGameSettings, so
 * every call sees the files as they are now. ReadMachineValue in Settings.cpp sends the game's
 * folder value to ReadGameFolder, which is why ReadGameSettings reads the machine file with
 * ReadOwnMachineValue. ChooseInstallation records a choice and clears any hand pick, so later
 * lookups follow the choice.
 */
#include "platform/settings/GameSettings.h"

#include "platform/settings/Settings.h"

#include "foundation/NoCase.h"

#include <algorithm>

namespace platform {

namespace {

constexpr char kSection[] = "Game";
constexpr char kPickedFolder[] = "Folder";
constexpr char kChosenFolder[] = "Installation";

}  // namespace

game::GameSettings ReadGameSettings()
{
    game::GameSettings settings;
    settings.pickedFolder = GetProfileString(kSection, kPickedFolder, "");
    settings.chosenFolder = GetProfileString(kSection, kChosenFolder, "");
    // A missing machine value becomes an empty string, so an empty machineValue covers both "not
    // stored" and "stored empty".
    settings.machineValue =
        ReadOwnMachineValue(std::string(game::kGameKey), std::string(game::kGameFolderValue)).value_or("");
    return settings;
}

game::GameChoice FindGameNow() { return game::FindGame(ReadGameSettings(), game::PlacesFromEnvironment()); }

bool IsGameFolderValue(const std::string& keyPath, const std::string& valueName)
{
    std::string key = keyPath;
    // Key paths may come with either separator. Turning slashes into backslashes lets a
    // forward-slash path still match game::kGameKey, and both names are compared ignoring case.
    std::replace(key.begin(), key.end(), '/', '\\');
    return foundation::EqualNoCase(key, game::kGameKey) && foundation::EqualNoCase(valueName, game::kGameFolderValue);
}

std::optional<std::string> ReadGameFolder()
{
    const game::GameSettings settings = ReadGameSettings();
    const std::string& own = settings.machineValue;
    // A drive letter puts ':' second, as in "C:\Games", and such a path needs a prefix to map it.
    // A host path such as "/opt/game" is returned as it stands, but only when nothing was picked
    // by hand.
    const bool windowsForm = own.size() >= 2 && own[1] == ':';
    if (settings.pickedFolder.empty() && !own.empty() && !windowsForm)
        return own;
    const game::GameChoice choice = game::FindGame(settings, game::PlacesFromEnvironment());
    if (const game::Installation* installation = choice.Chosen())
        return installation->gameFolder.string();
    // FindGame chose nothing, so the stored value is passed on as written, even in Windows form.
    if (!own.empty())
        return own;
    return std::nullopt;
}

bool RememberPickedGameFolder(const std::string& folder) { return WriteProfileString(kSection, kPickedFolder, folder); }

bool RememberChosenInstallation(const game::Installation& installation)
{
    return WriteProfileString(kSection, kChosenFolder, installation.gameFolder.string());
}

bool ChooseInstallation(game::GameChoice& choice, std::size_t index)
{
    // An out-of-range index leaves choice untouched and writes nothing.
    if (index >= choice.installations.size())
        return false;
    const game::Installation& installation = choice.installations[index];
    const bool picked = installation.source == game::InstallationSource::Picked;
    choice.chosen = index;
    choice.reason = picked ? game::ChoiceReason::Picked : game::ChoiceReason::Remembered;
    // When the chosen installation is itself the hand pick, the || skips the write that would
    // clear it. Both writes are made before their results are combined.
    const bool forgotten = picked || RememberPickedGameFolder({});
    return RememberChosenInstallation(installation) && forgotten;
}

}  // namespace platform
