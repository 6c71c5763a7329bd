#pragma once

#include "game/Prefixes.h"
#include "tests/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <cstdlib>
#include <unistd.h>

namespace fs = std::filesystem;

// A home folder of its own per test, with helpers that lay out Wine prefixes and games.
class FakeHome {
public:
    FakeHome()
    {
        m_root = m_temp.Path();
        fs::create_directories(Home());
    }
    FakeHome(const FakeHome&) = delete;
    FakeHome& operator=(const FakeHome&) = delete;

    fs::path Root() const { return m_root; }
    fs::path Home() const { return m_root / "home"; }

    game::Places Places() const
    {
        return {Home(), m_winePrefix, Home() / ".local/share", Home() / ".config"};
    }
    void SetWinePrefix(const fs::path& prefix) { m_winePrefix = prefix; }

    static void Write(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // A system.reg whose machine key holds NIMOS_DATA = `value` (escaped as Wine escapes it),
    // among a few other keys.
    static std::string Registry(const std::string& value, const std::string& key = "Software\\\\Torva\\\\The Nimos")
    {
        return "WINE REGISTRY Version 2\n"
               ";; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
               "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion] 1700000000\n"
               "#time=1da2b3c4d5e6f70\n"
               "\"ProgramFilesDir\"=\"C:\\\\Program Files\"\n\n"
               "[" + key + "] 1700000001\n"
               "#time=1da2b3c4d5e6f71\n"
               "\"InstallCount\"=dword:00000001\n"
               "\"NIMOS_DATA\"=\"" + value + "\"\n\n"
               "[System\\\\Select] 1700000002\n"
               "\"Current\"=dword:00000001\n";
    }

    // A prefix at `prefix` with the usual C: link, whose registry says the game is at
    // `escapedValue`; the game folder `gameOnC` (below drive_c) gets GameData/UserObjects with
    // `objects` paintings.
    static void MakePrefix(const fs::path& prefix, const std::string& escapedValue, const std::string& gameOnC = {},
                           int objects = 0)
    {
        fs::create_directories(prefix / "drive_c");
        fs::create_directories(prefix / "dosdevices");
        std::error_code ignored;
        fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:", ignored);
        fs::create_directory_symlink("/", prefix / "dosdevices/z:", ignored);
        Write(prefix / "system.reg", Registry(escapedValue));
        if (!gameOnC.empty())
            MakeGame(prefix / "drive_c" / gameOnC, objects);
    }

    static void MakeGame(const fs::path& game, int objects, const std::string& data = "GameData",
                         const std::string& userObjects = "UserObjects")
    {
        fs::create_directories(game / data / userObjects);
        for (int i = 0; i < objects; ++i)
            Write(game / data / userObjects / ("painting" + std::to_string(i) + ".iff"), "FORM");
        Write(game / data / userObjects / "readme.txt", "not an object");
    }

private:
    TempFolder m_temp{"pictoria-game"};
    fs::path m_root;
    fs::path m_winePrefix;
};
