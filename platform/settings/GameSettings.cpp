#include "platform/settings/GameSettings.h"

#include "platform/settings/Settings.h"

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
    settings.machineValue = ReadMachineValue(std::string(game::kGameKey), std::string(game::kGameFolderValue)).value_or("");
    return settings;
}

bool RememberPickedGameFolder(const std::string& folder) { return WriteProfileString(kSection, kPickedFolder, folder); }

bool RememberChosenInstallation(const game::Installation& installation)
{
    return WriteProfileString(kSection, kChosenFolder, installation.gameFolder.string());
}

}  // namespace platform
