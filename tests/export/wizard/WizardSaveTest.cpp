// The wizard driven offscreen through its steps to a save, as a user clicks them: the
// object lands in the game's user-objects folder, and `pictoria-cli export` makes the same
// bytes from the same picture, apart from the object identifier.

#include "BuildPaths.h"
#include "app/CEaselwrightDlg.h"
#include "app/PaintingStyles.h"
#include "export/core/Sprite2.h"
#include "platform/system/Clock.h"
#include "platform/ui/SaveFileDialog.h"
#include "screen/ElementId.h"
#include "screen/Screen.h"
#include "tests/WizardInstallation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;
const fs::path kProgram = PICTORIA_PROGRAM_DIR;

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

class WizardSaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path()
            / ("pictoria-wizard-save-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        program = root / "program";
        objects = root / "game/GameData/UserObjects";
        previous = fs::current_path();
        ASSERT_TRUE(LayOutWizardInstallation(root));
    }
    void TearDown() override
    {
        dialog.reset();
        platform::SetSaveFileHandler(nullptr);
        fs::current_path(previous);
        fs::remove_all(root);
    }

    void Click(screen::ElementId id)
    {
        const screen::ScreenElement& e = dialog->Screen().Element(id);
        QTest::mouseClick(dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(e.x + e.width / 2, e.y + e.height / 2));
        dialog->Tick();
    }

    fs::path root, program, objects, previous;
    std::unique_ptr<CEaselwrightDlg> dialog;
};

}  // namespace

TEST_F(WizardSaveTest, SavesIntoTheGameAndMatchesTheCommandLine)
{
    dialog = std::make_unique<CEaselwrightDlg>();
    dialog->show();
    dialog->Tick();
    using enum screen::ElementId;
    Click(StartUp);  // step 1, the first style
    Click(NextUp);   // step 2: the style's own picture
    Click(NextUp);   // step 3
    Click(AutoresizeUp);
    Click(NextUp);  // step 4: the framed painting
    Click(NextUp);  // step 5
    Click(NextUp);  // step 6
    ASSERT_EQ(dialog->CurrentStep(), app::Step::Save);

    std::string openedIn;
    platform::SetSaveFileHandler([&](const platform::SaveFileRequest& request) -> std::optional<std::string> {
        EXPECT_EQ(request.filter, "Object Files (*.iff)");
        EXPECT_EQ(request.defaultSuffix, "iff");
        openedIn = fs::current_path().string();
        return (fs::current_path() / "Default.iff").string();
    });
    int presented = 0;
    dialog->Display().WatchPresents([&](const platform::Surface&) { ++presented; });
    Click(SaveUp);
    EXPECT_EQ(openedIn, fs::canonical(objects).string());
    EXPECT_EQ(dialog->CurrentStep(), app::Step::Start);
    EXPECT_GE(presented, 12);  // every captured view was shown
    EXPECT_EQ(fs::current_path(), fs::canonical(program));
    const fs::path saved = objects / "Default.iff";
    ASSERT_TRUE(fs::exists(saved));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(objects))
        ++files;
    EXPECT_EQ(files, 1);

    // Twelve frames that decode, each view as wide as the sprite's table says.
    const std::string preview = (kProgram / "pictoria-cli").string() + " preview '" + saved.string() + "' '"
        + (root / "preview.png").string() + "' 2>/dev/null | grep -q '12 frames'";
    EXPECT_EQ(std::system(preview.c_str()), 0);

    // The same picture, style, colour and texture through the command line.
    const fs::path out = root / "cli";
    app::StyleList styles;
    app::ScanStyles(program.string(), styles);
    ASSERT_FALSE(styles.entries.empty());
    const std::string style = styles.entries.front().name;  // the wizard starts with it
    const std::string command = (kProgram / "pictoria-cli").string() + " export --jobs 1 --out '" + out.string() + "' '"
        + (program / style / "Default.bmp").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<uint8_t> wizard = ReadBytes(saved), cli = ReadBytes(out / "Default.iff");
    ASSERT_EQ(wizard.size(), cli.size());
    std::vector<size_t> differ;
    for (size_t i = 0; i < wizard.size(); ++i)
        if (wizard[i] != cli[i])
            differ.push_back(i);
    if (!differ.empty()) {
        EXPECT_LT(differ.back() - differ.front(), 4u) << "differences beyond the 4-byte identifier";
    }
}

// A new user's machine: nothing in our own settings, the game installed in a Wine prefix whose
// registry holds its folder in Windows form, its folders named in other case than the game's.
TEST_F(WizardSaveTest, FindsTheGameInAWinePrefixAndSavesIntoIt)
{
    fs::remove(root / "machine/Torva/The Nimos.ini");
    const fs::path home = root / "home", prefix = home / ".wine";
    const fs::path wineObjects = prefix / "drive_c/Program Files (x86)/Torva/The Nimos/gamedata/userobjects";
    fs::create_directories(wineObjects);
    fs::create_directories(prefix / "dosdevices");
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
    std::ofstream(prefix / "system.reg") << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                                            "[Software\\\\Wow6432Node\\\\Torva\\\\The Nimos] 1700000000\n"
                                            "\"NIMOS_DATA\"=\"C:\\\\Program Files (x86)\\\\Torva\\\\The Nimos\"\n";
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    qunsetenv("WINEPREFIX");
    qunsetenv("XDG_DATA_HOME");

    dialog = std::make_unique<CEaselwrightDlg>();
    dialog->show();
    dialog->Tick();
    using enum screen::ElementId;
    Click(StartUp);
    for (int next = 0; next < 5; ++next)
        Click(NextUp);
    ASSERT_EQ(dialog->CurrentStep(), app::Step::Save);
    std::string openedIn;
    platform::SetSaveFileHandler([&](const platform::SaveFileRequest&) -> std::optional<std::string> {
        openedIn = fs::current_path().string();
        return (fs::current_path() / "Harbour.iff").string();
    });
    Click(SaveUp);
    qputenv("HOME", oldHome);

    EXPECT_EQ(openedIn, fs::canonical(wineObjects).string());
    const fs::path saved = wineObjects / "Harbour.iff";
    ASSERT_TRUE(fs::exists(saved));
    const std::string preview = (kProgram / "pictoria-cli").string() + " preview '" + saved.string() + "' '"
        + (root / "preview.png").string() + "' 2>/dev/null | grep -q '12 frames'";
    EXPECT_EQ(std::system(preview.c_str()), 0);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::SetSleepScale(0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
