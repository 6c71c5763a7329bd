#pragma once

#include "BuildPaths.h"
#include "foundation/RunLog.h"
#include "platform/settings/Settings.h"

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>
#include <string>

// A Pictoria installation of its own under `root`, for code that drives the whole wizard: the
// built program folder's data (styles, textures, the template) in root/program, settings
// folders of its own, and root/game recorded as the game's folder. The program folder becomes
// the current folder and the run log starts. False when the game folder could not be recorded.
inline bool LayOutWizardInstallation(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    const fs::path program = root / "program";
    fs::create_directories(program);
    fs::create_directories(root / "game/GameData/UserObjects");
    fs::create_directories(root / "config");
    fs::create_directories(root / "machine");
    for (const auto& entry : fs::directory_iterator(PICTORIA_PROGRAM_DIR)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() || name.ends_with(".PCS") || name == "EWPaintingTemplate.iff")
            fs::copy(entry.path(), program / name, fs::copy_options::recursive);
    }
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((root / "config").string()));
    qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString((root / "machine").string()));
    if (!platform::WriteMachineValue("Software\\Torva\\The Nimos", "NIMOS_DATA", (root / "game").string()))
        return false;
    fs::current_path(program);
    foundation::SetStartFolder(program.string());
    foundation::StartLog("Log Started");
    return true;
}
