// `pictoria-cli games` and `export --game` with a home of the test's own holding a Wine prefix.

#include "CliRun.h"
#include "iff/MemoryHandle.h"
#include "iff/ResFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace games_test {

namespace fs = std::filesystem;

// A Wine prefix holding the game; gives its objects folder.
fs::path MakePrefix(const fs::path& prefix)
{
    // The objects folder is made under drive_c. system.reg records the install path on drive C:,
    // and dosdevices/c: links to drive_c, so the C: path leads back to this folder.
    const fs::path objects = prefix / "drive_c/Program Files/Torva/The Nimos/GameData/UserObjects";
    fs::create_directories(objects);
    fs::create_directories(prefix / "dosdevices");
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
    // The backslashes are doubled twice over: once for the registry file's own escaping and once
    // for the C++ literal.
    std::ofstream(prefix / "system.reg") << "WINE REGISTRY Version 2\n\n"
                                            "[Software\\\\Wow6432Node\\\\Torva\\\\The Nimos] 1700000000\n"
                                            "\"NIMOS_DATA\"=\"C:\\\\Program Files\\\\Torva\\\\The Nimos\"\n";
    return objects;
}

class GamesCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the test so tests do not share it, and it is cleared first in
        // case an earlier run left anything in it.
        m_root = fs::temp_directory_path()
            / ("pictoria-games-command-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        m_objects = MakePrefix(m_root / "home/.wine");
        // A file holding only "FORM" counts as an object, and list later shows it as unreadable.
        std::ofstream(m_objects / "Chair.iff") << "FORM";
        fs::create_directories(m_root / "a");
        fs::create_directories(m_root / "b");
        // Two pictures in separate folders whose names differ only in case.
        fs::copy_file(std::string(PICTORIA_PROGRAM_DIR) + "/Landscape/Default.bmp", m_root / "a/Photo.bmp");
        fs::copy_file(std::string(PICTORIA_PROGRAM_DIR) + "/Square/Default.bmp", m_root / "b/photo.bmp");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // HOME and the XDG folders all point under m_root and WINEPREFIX is unset, so the program
    // finds only the prefixes made here and keeps its settings here.
    CliRun Cli(const std::string& arguments) const
    {
        const std::string home = m_root.string();
        return RunCliIn(m_root, arguments,
                        "env -u WINEPREFIX HOME='" + home + "/home' XDG_CONFIG_HOME='" + home
                            + "/config' XDG_DATA_HOME='" + home + "/home/.local/share' XDG_CONFIG_DIRS='" + home
                            + "/xdg'");
    }

    fs::path m_root;
    fs::path m_objects;
};

TEST_F(GamesCommandTest, ListsTheGameAndExportsIntoItsObjectsFolder)
{
    CliRun games = Cli("games");
    EXPECT_EQ(games.status, 0) << games.output;
    // The only installation is numbered 1 and carries the star.
    EXPECT_NE(games.output.find("1* Wine\n"), std::string::npos) << games.output;
    // The count of 1 is Chair.iff.
    EXPECT_NE(games.output.find("   objects: " + m_objects.string() + " (1 object)\n"), std::string::npos)
        << games.output;

    // Two pictures whose names differ only in case would be one painting in the game.
    CliRun exported = Cli("export --game a/Photo.bmp b/photo.bmp");
    // Status 1 because the second picture fails while the first is written.
    EXPECT_EQ(exported.status, 1) << exported.output;
    EXPECT_NE(exported.output.find("a/Photo.bmp -> " + (m_objects / "Photo.iff").string()), std::string::npos)
        << exported.output;
    EXPECT_NE(exported.output.find("b/photo.bmp: error: would replace the painting made from a/Photo.bmp"),
              std::string::npos)
        << exported.output;
    EXPECT_TRUE(fs::exists(m_objects / "Photo.iff"));
    EXPECT_FALSE(fs::exists(m_objects / "photo.iff"));

    // The object reads back as the game's: its sprite has the twelve views.
    iff::IFFResFile2 file;
    ASSERT_EQ(file.Open((m_objects / "Photo.iff").string()), iff::kNoError);
    iff::Handle sprite = file.GetResource(foundation::TypeCode("SPR2"), 100);
    ASSERT_NE(sprite, nullptr);
    // Byte 4 of the sprite resource must read 12, the number of views.
    EXPECT_EQ(iff::HandleBytes(sprite)[4], 12);
    file.ReleaseAndDispose(sprite);
    file.Close();

    EXPECT_NE(Cli("games").output.find("(2 objects)"), std::string::npos);
    // `list --game` looks in the same folder.
    const CliRun listed = Cli("list --game");
    EXPECT_EQ(listed.status, 0) << listed.output;
    // Chair.iff shows dashes in every column as unreadable; Photo.iff shows 125, the price default
    // given in export's help.
    EXPECT_NE(listed.output.find("Chair.iff      -       -       -  (unreadable: "), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("Photo.iff    125     100      12  "), std::string::npos) << listed.output;
    // There is only one installation, so number 2 is refused with status 1; --game together with
    // --out is a usage error, status 2.
    EXPECT_EQ(Cli("list --game 2").status, 1);
    EXPECT_EQ(Cli("export --game 2 a/Photo.bmp").status, 1);
    EXPECT_EQ(Cli("export --game --out x a/Photo.bmp").status, 2);
}

TEST_F(GamesCommandTest, SaysWhenTheGameIsNotFound)
{
    // Removing the prefix leaves no installation to find.
    fs::remove_all(m_root / "home/.wine");
    CliRun games = Cli("games");
    EXPECT_EQ(games.status, 1);
    EXPECT_NE(games.output.find("The Nimos was not found"), std::string::npos) << games.output;
    CliRun exported = Cli("export --game a/Photo.bmp");
    EXPECT_EQ(exported.status, 1);
    EXPECT_NE(exported.output.find("The Nimos was not found"), std::string::npos) << exported.output;
    EXPECT_NE(Cli("list --game").output.find("pictoria-cli list: The Nimos was not found"), std::string::npos);
}

// With two installations and none chosen, a command that writes into "the game" does not guess;
// --choose makes one the choice, for the commands and the wizard alike.
TEST_F(GamesCommandTest, SeveralInstallationsAreNotGuessedAndOneCanBeChosen)
{
    // Adds a second prefix under the wineprefixes folder.
    const fs::path second = MakePrefix(m_root / "home/.local/share/wineprefixes/other");
    CliRun games = Cli("games");
    EXPECT_EQ(games.status, 0) << games.output;
    EXPECT_NE(games.output.find("choose one with pictoria-cli games --choose N"), std::string::npos) << games.output;

    // Both commands refuse with status 1 and write nothing.
    for (const char* command : {"export --game a/Photo.bmp", "list --game"}) {
        SCOPED_TRACE(command);
        const CliRun refused = Cli(command);
        EXPECT_EQ(refused.status, 1) << refused.output;
        EXPECT_NE(refused.output.find("installed 2 times and none is chosen"), std::string::npos) << refused.output;
    }
    EXPECT_FALSE(fs::exists(m_objects / "Photo.iff"));
    EXPECT_FALSE(fs::exists(second / "Photo.iff"));

    // ~/.wine comes before the prefixes of ~/.local/share/wineprefixes.
    EXPECT_NE(games.output.find("2  Wine\n   prefix:  " + (m_root / "home/.local/share/wineprefixes/other").string()),
              std::string::npos)
        << games.output;
    // Only two installations exist, so choosing 3 fails.
    EXPECT_EQ(Cli("games --choose 3").status, 1);
    games = Cli("games --choose 2");
    EXPECT_EQ(games.status, 0) << games.output;
    EXPECT_NE(games.output.find("2* Wine"), std::string::npos) << games.output;
    const CliRun exported = Cli("export --game a/Photo.bmp");
    EXPECT_EQ(exported.status, 0) << exported.output;
    EXPECT_TRUE(fs::exists(second / "Photo.iff")) << exported.output;
    EXPECT_FALSE(fs::exists(m_objects / "Photo.iff"));
    // The wizard reads the same choice.
    std::ifstream settings(m_root / "config/Torva/Pictoria.ini");
    const std::string text{std::istreambuf_iterator<char>(settings), {}};
    EXPECT_NE(text.find("wineprefixes/other"), std::string::npos) << text;
}

}  // namespace games_test
