// The wizard driven offscreen through its steps to a save, as a user clicks them: the
// object lands in the game's user-objects folder, and `pictoria-cli export` makes the same
// bytes from the same picture, apart from the object identifier.

#include "BuildPaths.h"
#include "app/CEaselwrightDlg.h"
#include "painting/PaintingStyles.h"
#include "export/core/Sprite2.h"
#include "platform/settings/GameSettings.h"
#include "platform/system/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "screen/ElementId.h"
#include "screen/Screen.h"
#include "tests/WizardInstallation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTest>
#include <QWheelEvent>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path kProgram = PICTORIA_PROGRAM_DIR;

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The object the wizard saved against the one the command line made: alike but for the
// 4-byte identifier each save draws.
void ExpectSameApartFromIdentifier(const std::vector<uint8_t>& wizard, const std::vector<uint8_t>& cli)
{
    ASSERT_EQ(wizard.size(), cli.size());
    std::vector<size_t> differ;
    for (size_t i = 0; i < wizard.size(); ++i)
        if (wizard[i] != cli[i])
            differ.push_back(i);
    if (!differ.empty()) {
        EXPECT_LT(differ.back() - differ.front(), 4u) << "differences beyond the 4-byte identifier";
    }
}

// The preview's part of a presented frame: the picture area right of Gilo, who goes on
// painting at its left, with the painting near (404, 258).
std::vector<uint16_t> PreviewArea(const platform::Surface& frame)
{
    constexpr int kLeft = 250;
    std::vector<uint16_t> pixels;
    for (int y = screen::kPictureAreaOrigin.y; y < screen::kPictureAreaOrigin.y + screen::kPictureAreaSize.height; ++y)
        for (int x = kLeft; x < screen::kPictureAreaOrigin.x + screen::kPictureAreaSize.width; ++x)
            pixels.push_back(frame.At(x, y));
    return pixels;
}

// A Wine prefix whose 32-bit registry view holds the game's folder in Windows form, its folders
// named in other case than the game's; gives the objects folder.
fs::path MakeWinePrefix(const fs::path& prefix)
{
    const fs::path objects = prefix / "drive_c/Program Files (x86)/Torva/The Nimos/gamedata/userobjects";
    fs::create_directories(objects);
    fs::create_directories(prefix / "dosdevices");
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
    std::ofstream(prefix / "system.reg") << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                                            "[Software\\\\Wow6432Node\\\\Torva\\\\The Nimos] 1700000000\n"
                                            "\"NIMOS_DATA\"=\"C:\\\\Program Files (x86)\\\\Torva\\\\The Nimos\"\n";
    return objects;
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
        if (homeBefore) {
            qputenv("HOME", *homeBefore);
            qunsetenv("WINEPREFIX");
        }
        platform::SetSaveFileHandler(nullptr);
        platform::SetMessageHandler(nullptr);
        fs::current_path(previous);
        fs::remove_all(root);
    }

    void Click(screen::ElementId id)
    {
        const screen::ScreenElement& e = dialog->Screen().Element(id);
        QTest::mouseClick(dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(e.x + e.width / 2, e.y + e.height / 2));
        dialog->Tick();
    }

    // The window opened and walked to the save step with the style's own picture.
    void OpenAtSave()
    {
        dialog = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(QDir::currentPath().toStdString()));
        dialog->show();
        dialog->Tick();
        Click(screen::ElementId::StartUp);
        for (int next = 0; next < 5; ++next)
            Click(screen::ElementId::NextUp);
        ASSERT_EQ(dialog->CurrentStep(), app::Step::Save);
    }

    // Message boxes are answered OK and kept; a timer tick arrives while each is open.
    void KeepMessages()
    {
        platform::SetMessageHandler([this](const platform::MessageRequest& request) {
            messages.push_back(request);
            dialog->Tick();
            return platform::MessageResult::Ok;
        });
    }

    // The game in two Wine prefixes, ~/.wine of a home of the test's own and other-prefix named
    // by WINEPREFIX, and nowhere else; gives their objects folders.
    std::pair<fs::path, fs::path> TwoInstallations()
    {
        fs::remove(root / "machine/Torva/The Nimos.ini");
        homeBefore = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString((root / "home").string()));
        qputenv("WINEPREFIX", QByteArray::fromStdString((root / "other-prefix").string()));
        qunsetenv("XDG_DATA_HOME");
        return {MakeWinePrefix(root / "home/.wine"), MakeWinePrefix(root / "other-prefix")};
    }

    fs::path root, program, objects, previous;
    std::optional<QByteArray> homeBefore;
    std::vector<platform::MessageRequest> messages;
    std::unique_ptr<CEaselwrightDlg> dialog;
};

}  // namespace

TEST_F(WizardSaveTest, SavesIntoTheGameAndMatchesTheCommandLine)
{
    dialog = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(QDir::currentPath().toStdString()));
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
        EXPECT_EQ(request.filter, "The Nimos objects (*.iff)");
        EXPECT_EQ(request.defaultSuffix, "iff");
        EXPECT_EQ(fs::canonical(request.folder), fs::canonical(objects));
        EXPECT_EQ(request.fileName, "Default.iff") << "named after the picture";
        EXPECT_EQ(request.note, "") << "the game was found";
        openedIn = fs::canonical(request.folder).string();
        return (fs::path(request.folder) / "Default.iff").string();
    });
    KeepMessages();
    int presented = 0;
    dialog->Display().WatchPresents([&](const platform::Surface&) { ++presented; });
    Click(SaveUp);
    EXPECT_EQ(openedIn, fs::canonical(objects).string());
    EXPECT_EQ(dialog->CurrentStep(), app::Step::Start) << "a tick during the saved message changes nothing";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Painting saved");
    EXPECT_NE(messages[0].text.find("Default.iff"), std::string::npos);
    EXPECT_NE(messages[0].text.find("will show it"), std::string::npos);
    EXPECT_TRUE(dialog->NothingUnsaved());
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
    painting::StyleList styles;
    painting::ScanStyles(program.string(), styles);
    ASSERT_FALSE(styles.entries.empty());
    const std::string style = styles.entries.front().name;  // the wizard starts with it
    const std::string command = (kProgram / "pictoria-cli").string() + " export --jobs 1 --out '" + out.string() + "' '"
        + (program / style / "Default.bmp").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ExpectSameApartFromIdentifier(ReadBytes(saved), ReadBytes(out / "Default.iff"));
}

// The frame's texture and colour chosen in step 4 are the painting's: leaving the step and
// coming back shows them again, the next click goes on from them, and the save writes them,
// byte for byte as the command line does with the same choices.
TEST_F(WizardSaveTest, TheFrameChosenSurvivesLeavingItsStepAndIsSavedAsTheCommandLineSavesIt)
{
    dialog = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(program.string()));
    dialog->show();
    dialog->StopTimer();
    dialog->Tick();
    using enum screen::ElementId;
    Click(StartUp);
    for (int next = 0; next < 3; ++next)
        Click(NextUp);
    ASSERT_EQ(dialog->CurrentStep(), app::Step::Frame);
    painting::StyleList styles;
    painting::ScanStyles(program.string(), styles);
    painting::PaintingStyle first;
    painting::ApplyStyle(first, program.string(), painting::FirstStyle(styles));
    const int colour = painting::NextColourIndex(first.colourIndex);

    std::optional<platform::Surface> shown;
    dialog->Display().WatchPresents([&](const platform::Surface& frame) {
        shown.emplace(frame.Width(), frame.Height());
        for (int y = 0; y < frame.Height(); ++y)
            std::copy_n(frame.Row(y), frame.Width(), shown->Row(y));
    });
    Click(TextureUp);  // the list's second: Plastic
    Click(TextureUp);
    Click(ColorUp);
    EXPECT_EQ(dialog->Wizard().design.texture, "WoodDk");
    EXPECT_EQ(dialog->Wizard().design.colourIndex, colour);
    ASSERT_TRUE(shown);
    const std::vector<uint16_t> chosen = PreviewArea(*shown);

    Click(BackUp);
    Click(NextUp);
    ASSERT_EQ(dialog->CurrentStep(), app::Step::Frame);
    EXPECT_EQ(dialog->Wizard().design.texture, "WoodDk");
    EXPECT_TRUE(PreviewArea(*shown) == chosen) << "the preview shows the frame chosen";
    Click(TextureUp);
    EXPECT_EQ(dialog->Wizard().design.texture, "WoodLt") << "the next click goes on from the choice";
    Click(TextureUp);
    Click(TextureUp);
    Click(TextureUp);
    Click(TextureUp);
    ASSERT_EQ(dialog->Wizard().design.texture, "WoodDk");

    Click(NextUp);
    Click(NextUp);
    ASSERT_EQ(dialog->CurrentStep(), app::Step::Save);
    platform::SetSaveFileHandler([&](const platform::SaveFileRequest& request) -> std::optional<std::string> {
        return (fs::path(request.folder) / "Default.iff").string();
    });
    KeepMessages();
    Click(SaveUp);
    const fs::path saved = objects / "Default.iff";
    ASSERT_TRUE(fs::exists(saved));

    const fs::path out = root / "cli";
    const std::string command = (kProgram / "pictoria-cli").string() + " export --jobs 1 --texture WoodDk --colour "
        + std::to_string(colour) + " --out '" + out.string() + "' '" + (program / first.name / "Default.bmp").string()
        + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ExpectSameApartFromIdentifier(ReadBytes(saved), ReadBytes(out / "Default.iff"));
}

// The picture turned, mirrored, zoomed with the wheel and dragged under the crop frame in
// step 3: the save and the command line given the same turn, mirror, zoom and crop write the
// same bytes.
TEST_F(WizardSaveTest, ATurnedMirroredZoomedPictureIsSavedAsTheCommandLineSavesIt)
{
    dialog = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(program.string()));
    dialog->show();
    dialog->StopTimer();
    dialog->Tick();
    using enum screen::ElementId;
    Click(StartUp);
    Click(NextUp);
    Click(NextUp);
    ASSERT_EQ(dialog->CurrentStep(), app::Step::Crop);
    QTest::keyClick(dialog.get(), Qt::Key_T);
    QTest::keyClick(dialog.get(), Qt::Key_M);
    const screen::ScreenElement& frame = dialog->Screen().Element(CropFrame);
    const QPoint middle(frame.x + frame.width / 2, frame.y + frame.height / 2);
    QWheelEvent wheel(middle, dialog->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(dialog.get(), &wheel);
    QTest::mousePress(dialog.get(), Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseMove(dialog.get(), middle + QPoint(-5, 7));
    dialog->Tick();
    QTest::mouseRelease(dialog.get(), Qt::LeftButton, Qt::NoModifier, middle + QPoint(-5, 7));
    const painting::PaintingSpec chosen = dialog->Wizard().design;
    ASSERT_EQ(chosen.orientation, (painting::Orientation{90, true}));
    Click(NextUp);
    Click(NextUp);
    Click(NextUp);
    ASSERT_EQ(dialog->CurrentStep(), app::Step::Save);
    platform::SetSaveFileHandler([&](const platform::SaveFileRequest& request) -> std::optional<std::string> {
        return (fs::path(request.folder) / "Default.iff").string();
    });
    KeepMessages();
    Click(SaveUp);
    const fs::path saved = objects / "Default.iff";
    ASSERT_TRUE(fs::exists(saved));

    const fs::path out = root / "cli";
    const std::string crop = std::to_string(chosen.crop.x) + "," + std::to_string(chosen.crop.y);
    const std::string command = (kProgram / "pictoria-cli").string()
        + " export --jobs 1 --turn 90 --mirror --zoom 1.1 --crop " + crop + " --out '" + out.string() + "' '"
        + (program / chosen.style.name / "Default.bmp").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ExpectSameApartFromIdentifier(ReadBytes(saved), ReadBytes(out / "Default.iff"));
}

// A new user's machine: nothing in our own settings, the game installed in a Wine prefix whose
// registry holds its folder in Windows form, its folders named in other case than the game's.
TEST_F(WizardSaveTest, FindsTheGameInAWinePrefixAndSavesIntoIt)
{
    fs::remove(root / "machine/Torva/The Nimos.ini");
    const fs::path home = root / "home", prefix = home / ".wine";
    const fs::path wineObjects = MakeWinePrefix(prefix);
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    qunsetenv("WINEPREFIX");
    qunsetenv("XDG_DATA_HOME");

    dialog = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(QDir::currentPath().toStdString()));
    dialog->show();
    dialog->Tick();
    using enum screen::ElementId;
    Click(StartUp);
    for (int next = 0; next < 5; ++next)
        Click(NextUp);
    ASSERT_EQ(dialog->CurrentStep(), app::Step::Save);
    std::string openedIn;
    platform::SetSaveFileHandler([&](const platform::SaveFileRequest& request) -> std::optional<std::string> {
        openedIn = fs::canonical(request.folder).string();
        return (fs::path(request.folder) / "Harbour.iff").string();
    });
    KeepMessages();
    Click(SaveUp);
    qputenv("HOME", oldHome);

    EXPECT_EQ(openedIn, fs::canonical(wineObjects).string());
    const fs::path saved = wineObjects / "Harbour.iff";
    ASSERT_TRUE(fs::exists(saved));
    const std::string preview = (kProgram / "pictoria-cli").string() + " preview '" + saved.string() + "' '"
        + (root / "preview.png").string() + "' 2>/dev/null | grep -q '12 frames'";
    EXPECT_EQ(std::system(preview.c_str()), 0);
}

// Nothing saved, nothing lost: after a cancel, or a choice of the program's own template, the
// window stays on the save step, closing still asks, and the template is untouched.
TEST_F(WizardSaveTest, OnlyASaveThatSucceededLeavesTheStepAndTheExitQuestion)
{
    const fs::path templateFile = program / "EWPaintingTemplate.iff";
    const std::vector<uint8_t> templateBytes = ReadBytes(templateFile);
    const struct {
        const char* what;
        std::optional<std::string> answer;
        size_t messages;
    } cases[] = {{"cancel", std::nullopt, 0},
                 {"the template", templateFile.string(), 1},
                 {"the template in other case", (program / "ewpaintingtemplate.IFF").string(), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAtSave();
        messages.clear();
        KeepMessages();
        platform::SetSaveFileHandler([&](const platform::SaveFileRequest&) { return c.answer; });
        Click(screen::ElementId::SaveUp);
        EXPECT_EQ(dialog->CurrentStep(), app::Step::Save);
        ASSERT_EQ(messages.size(), c.messages);
        if (c.messages > 0) {
            EXPECT_NE(messages[0].text.find("own files"), std::string::npos) << messages[0].text;
        }
        EXPECT_FALSE(dialog->NothingUnsaved());
        int asked = 0;
        dialog->SetExitConfirmation([&](QWidget*) {
            ++asked;
            return false;
        });
        dialog->close();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(ReadBytes(templateFile), templateBytes);
    }
}

// A style whose picture reaches far out of its frame puts depths past what the sprite's 8-bit
// depth codes hold. The save is refused naming the style and writes nothing, from the wizard
// and from the command line alike.
TEST_F(WizardSaveTest, AStyleOutsideTheDepthCodesIsRefusedNamingItAndNothingIsWritten)
{
    // The only style: Square's frame around a picture six times its size.
    for (const auto& entry : fs::directory_iterator(program))
        if (entry.path().extension() == ".PCS")
            fs::remove(entry.path());
    fs::create_directories(program / "Deep");
    for (const char* file : {"Default.bmp", "CutOut.bmp", "Preview.bmp", "Frame.x"})
        fs::copy_file(kProgram / "Square" / file, program / "Deep" / file);
    fs::copy_file(kProgram / "Square.PCS", program / "Deep.PCS");
    std::string mesh;
    {
        std::ifstream square(kProgram / "Square/Picture.x");
        mesh.assign(std::istreambuf_iterator<char>(square), {});
    }
    for (size_t at = 0; (at = mesh.find("0.70000", at)) != std::string::npos;)
        mesh.replace(at, 7, "4.20000");
    std::ofstream(program / "Deep/Picture.x") << mesh;

    OpenAtSave();
    KeepMessages();
    platform::SetSaveFileHandler([&](const platform::SaveFileRequest&) -> std::optional<std::string> {
        return (objects / "Deep.iff").string();
    });
    Click(screen::ElementId::SaveUp);
    EXPECT_EQ(dialog->CurrentStep(), app::Step::Save);
    EXPECT_FALSE(dialog->NothingUnsaved());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].text,
              "The painting style \"Deep\" puts the painting outside the depth that the game's sprites can hold.");
    EXPECT_TRUE(fs::is_empty(objects)) << "neither the painting nor its working file";

    // The command line from the same program folder.
    fs::copy_file(kProgram / "pictoria-cli", program / "pictoria-cli");
    const fs::path out = root / "cli";
    const std::string command = (program / "pictoria-cli").string() + " export --jobs 1 --out '" + out.string()
        + "' '" + (program / "Deep/Default.bmp").string() + "' 2>&1";
    std::string printed;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        printed += buffer;
    EXPECT_NE(::pclose(pipe), 0);
    EXPECT_NE(printed.find("The painting style \"Deep\" puts the painting outside the depth"), std::string::npos)
        << printed;
    EXPECT_TRUE(fs::is_empty(out));
}

// The game nowhere: the dialog opens in the user's documents, never in the program folder, and
// says so; a painting saved into a game's objects folder by hand makes that the game's folder.
TEST_F(WizardSaveTest, WithoutTheGameTheDialogOpensInDocumentsAndLearnsAFolderSavedIn)
{
    fs::remove(root / "machine/Torva/The Nimos.ini");
    const fs::path home = root / "home", documents = home / "Documents";
    fs::create_directories(documents);
    const fs::path elsewhere = root / "disk/Nimos/GameData/UserObjects";
    fs::create_directories(elsewhere);
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    qunsetenv("WINEPREFIX");
    qunsetenv("XDG_DATA_HOME");

    OpenAtSave();
    platform::SaveFileRequest asked;
    platform::SetSaveFileHandler([&](const platform::SaveFileRequest& request) -> std::optional<std::string> {
        asked = request;
        return (elsewhere / request.fileName).string();
    });
    KeepMessages();
    dialog->Wizard().design.catalog.title = "Harbour at Dusk";
    dialog->Wizard().design.catalog.price = 400;
    Click(screen::ElementId::SaveUp);
    qputenv("HOME", oldHome);

    // The next painting starts afresh.
    EXPECT_EQ(dialog->Wizard().design.catalog.title, "A fine User Created Painting");
    EXPECT_EQ(dialog->Wizard().design.catalog.price, 125);
    EXPECT_EQ(fs::canonical(asked.folder), fs::canonical(documents));
    EXPECT_NE(asked.note.find("not found"), std::string::npos) << asked.note;
    EXPECT_TRUE(fs::exists(elsewhere / "Default.iff"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("Default.iff"), std::string::npos);
    EXPECT_NE(messages[0].text.find("will show it"), std::string::npos) << messages[0].text;
    EXPECT_EQ(fs::path(platform::ReadGameSettings().pickedFolder), root / "disk/Nimos");
}

// Two installations: the user is asked once which one, and the answer is where the painting
// goes and what the next start remembers.
TEST_F(WizardSaveTest, AsksOnceAmongSeveralInstallations)
{
    const fs::path second = TwoInstallations().second;

    OpenAtSave();
    int asked = 0;
    dialog->SetDialogRunner([&](QDialog& question) {
        auto* list = question.findChild<QListWidget*>("installations");
        if (!list)
            return int(QDialog::Rejected);
        ++asked;
        EXPECT_EQ(list->count(), 2);
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().contains("other-prefix"))
                list->setCurrentRow(row);
        return int(QDialog::Accepted);
    });
    std::string openedIn;
    platform::SetSaveFileHandler([&](const platform::SaveFileRequest& request) -> std::optional<std::string> {
        openedIn = request.folder;
        return std::nullopt;
    });
    KeepMessages();
    Click(screen::ElementId::SaveUp);
    Click(screen::ElementId::SaveUp);
    const std::string remembered = platform::ReadGameSettings().chosenFolder;

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(fs::canonical(openedIn), fs::canonical(second));
    EXPECT_NE(remembered.find("other-prefix"), std::string::npos) << remembered;
}

// Two installations, the first chosen: a painting saved into the other's objects folder is right
// for that one (the game there shows it), and it becomes the one paintings go to.
TEST_F(WizardSaveTest, ASaveIntoAnyFoundInstallationIsRightForIt)
{
    const auto [first, second] = TwoInstallations();

    OpenAtSave();
    dialog->SetDialogRunner([&](QDialog& question) {
        auto* list = question.findChild<QListWidget*>("installations");
        if (!list)
            return int(QDialog::Rejected);
        for (int row = 0; row < list->count(); ++row)
            if (!list->item(row)->text().contains("other-prefix"))
                list->setCurrentRow(row);
        return int(QDialog::Accepted);
    });
    platform::SaveFileRequest asked;
    platform::SetSaveFileHandler([&](const platform::SaveFileRequest& request) -> std::optional<std::string> {
        asked = request;
        return (second / "Harbour.iff").string();
    });
    KeepMessages();
    Click(screen::ElementId::SaveUp);
    const std::string remembered = platform::ReadGameSettings().chosenFolder;

    EXPECT_EQ(fs::canonical(asked.folder), fs::canonical(first));
    // The dialog names where paintings go and how to put one in the other installation.
    EXPECT_NE(asked.note.find("another installation"), std::string::npos) << asked.note;
    ASSERT_TRUE(fs::exists(second / "Harbour.iff"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("will show it"), std::string::npos) << messages[0].text;
    EXPECT_EQ(messages[0].text.find("will not see"), std::string::npos) << messages[0].text;
    EXPECT_NE(messages[0].text.find("other-prefix"), std::string::npos) << messages[0].text;
    EXPECT_NE(remembered.find("other-prefix"), std::string::npos) << remembered;
}

// The game installed while the wizard runs is found when Save opens.
TEST_F(WizardSaveTest, AGameInstalledAfterTheStartIsFoundWhenSaveOpens)
{
    fs::remove(root / "machine/Torva/The Nimos.ini");
    const fs::path home = root / "home";
    fs::create_directories(home / "Documents");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    qunsetenv("WINEPREFIX");
    qunsetenv("XDG_DATA_HOME");

    OpenAtSave();
    const fs::path installed = MakeWinePrefix(home / ".wine");
    platform::SaveFileRequest asked;
    platform::SetSaveFileHandler([&](const platform::SaveFileRequest& request) -> std::optional<std::string> {
        asked = request;
        return std::nullopt;
    });
    KeepMessages();
    Click(screen::ElementId::SaveUp);
    qputenv("HOME", oldHome);

    EXPECT_EQ(fs::canonical(asked.folder), fs::canonical(installed));
    EXPECT_EQ(asked.note.find("not found"), std::string::npos) << asked.note;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::SetSleepScale(0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
