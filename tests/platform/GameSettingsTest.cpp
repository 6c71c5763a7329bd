/*
 * The finding and remembering of the game's folder is checked here inside a throwaway setup. The
 * fixture saves the five environment variables it touches, points the XDG config variables and
 * HOME into a temporary root, and clears WINEPREFIX and XDG_DATA_HOME. It then builds a Wine
 * prefix whose registry names the game folder, plus a second folder under copy, and TearDown puts
 * the environment back. Each test calls FindGame on ReadGameSettings and the fixture's places,
 * writing settings in between to see which installation wins and for what reason.
 */
#include "platform/settings/GameSettings.h"
#include "platform/settings/Settings.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Settings folders and a home of the test's own, with one Wine prefix holding the game.
class GameSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means the temporary folder was not made, and the assertion stops the test
        // there.
        ASSERT_FALSE(m_temp.Path().empty());
        m_root = m_temp.Path();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "HOME", "WINEPREFIX", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, so TearDown unsets it again rather than
            // setting it to an empty value.
            m_oldEnvironment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (m_root / "xdg").c_str(), 1);
        ::setenv("HOME", (m_root / "home").c_str(), 1);
        ::unsetenv("WINEPREFIX");
        ::unsetenv("XDG_DATA_HOME");
        m_places = {m_root / "home", {}, m_root / "home/.local/share", m_root / "config"};
        const fs::path prefix = m_root / "home/.wine";
        fs::create_directories(prefix / "drive_c/Games/Nimos/GameData/UserObjects");
        // The backslashes are doubled once for C++ and once for the registry file. The value read
        // back is therefore C:\Games\Nimos, the folder made just above under drive_c.
        std::ofstream(prefix / "system.reg") << "WINE REGISTRY Version 2\n\n[Software\\\\Torva\\\\The Nimos] 1\n"
                                                "\"NIMOS_DATA\"=\"C:\\\\Games\\\\Nimos\"\n";
        // This is a second installation, named only by the settings the tests write.
        fs::create_directories(m_root / "copy/GameData/UserObjects");
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_oldEnvironment) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    TempFolder m_temp{"pictoria-game-settings"};
    fs::path m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_oldEnvironment;
    game::Places m_places;
};

TEST_F(GameSettingsTest, APickedFolderIsRememberedAndWins)
{
    // With only the prefix's game present, it is chosen with the reason Only.
    game::GameChoice choice = game::FindGame(platform::ReadGameSettings(), m_places);
    ASSERT_NE(choice.Chosen(), nullptr);
    EXPECT_EQ(choice.reason, game::ChoiceReason::Only);

    ASSERT_TRUE(platform::RememberPickedGameFolder((m_root / "copy").string()));
    choice = game::FindGame(platform::ReadGameSettings(), m_places);
    EXPECT_EQ(choice.reason, game::ChoiceReason::Picked);
    EXPECT_EQ(choice.Chosen()->gameFolder, m_root / "copy");

    // An empty folder clears the picked one, so the search falls back to Only.
    ASSERT_TRUE(platform::RememberPickedGameFolder(""));
    EXPECT_EQ(game::FindGame(platform::ReadGameSettings(), m_places).reason, game::ChoiceReason::Only);
}

TEST_F(GameSettingsTest, TheChoiceAmongSeveralIsRemembered)
{
    // Our machine-wide setting names another copy: two installations, none chosen yet.
    ASSERT_TRUE(platform::WriteMachineValue("Software\\Torva\\The Nimos", "NIMOS_DATA", (m_root / "copy").string()));
    game::GameChoice choice = game::FindGame(platform::ReadGameSettings(), m_places);
    // Our own setting adds the copy folder beside the prefix's game. That gives two installations,
    // and the tentative choice comes from the setting but still needs asking.
    ASSERT_EQ(choice.installations.size(), 2u);
    EXPECT_TRUE(choice.ShouldAsk());
    EXPECT_EQ(choice.Chosen()->source, game::InstallationSource::Setting);

    // Remembering the second installation, the Wine one, makes it win with the reason Remembered.
    ASSERT_TRUE(platform::RememberChosenInstallation(choice.installations[1]));
    choice = game::FindGame(platform::ReadGameSettings(), m_places);
    EXPECT_EQ(choice.reason, game::ChoiceReason::Remembered);
    EXPECT_EQ(choice.chosen, 1u);
    EXPECT_EQ(choice.Chosen()->kind, game::PrefixKind::Wine);
}

// What the window reads as the game's folder.
TEST_F(GameSettingsTest, TheGameFolderComesFromThePrefixesUnlessOurSettingNamesAHostFolder)
{
    const fs::path wineGame = m_root / "home/.wine/drive_c/Games/Nimos";
    // Each pair holds our own setting and the value ReadMachineValue must give. An empty setting
    // or C:\Games\Nimos gives the prefix's game folder, a host path passes through, and D:\Nope,
    // which maps nowhere, yields to the game found.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"", wineGame.string()},
        {"/games/nimos", "/games/nimos"},  // a host folder as it stands, as before
        {"C:\\Games\\Nimos", wineGame.string()},
        {"D:\\Nope", wineGame.string()},  // maps nowhere: the game found wins
    };
    for (const auto& [own, expected] : cases) {
        SCOPED_TRACE(own);
        ASSERT_TRUE(platform::WriteMachineValue("Software\\Torva\\The Nimos", "NIMOS_DATA", own));
        // The empty case removes the settings file so that no setting of ours exists.
        // ReadOwnMachineValue then gives nothing, and value_or turns that into the empty string.
        if (own.empty())
            fs::remove(platform::MachineSettingsFile("Software\\Torva\\The Nimos"));
        EXPECT_EQ(platform::ReadMachineValue("Software\\Torva\\The Nimos", "NIMOS_DATA"), expected);
        EXPECT_EQ(platform::ReadOwnMachineValue("Software\\Torva\\The Nimos", "NIMOS_DATA").value_or(""), own);
    }
    // Without the prefix: passed on as written, as before; nothing when nothing names the game.
    fs::remove_all(m_root / "home/.wine");
    // With the prefix gone nothing maps D:\Nope, so it comes back as written.
    EXPECT_EQ(platform::ReadMachineValue("Software\\Torva\\The Nimos", "NIMOS_DATA"), "D:\\Nope");
    fs::remove(platform::MachineSettingsFile("Software\\Torva\\The Nimos"));
    EXPECT_EQ(platform::ReadMachineValue("Software\\Torva\\The Nimos", "NIMOS_DATA"), std::nullopt);
}

}  // namespace
