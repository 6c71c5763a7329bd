// The main window over a whole installation (styles, textures, template, codec library): what
// the user sees under its dialogs, the keys of the style step, the loading window's Cancel,
// and the file dialogs' places.

#include "app/CEaselwrightDlg.h"
#include "app/DialogPlaces.h"
#include "app/FileManager.h"
#include "painting/PaintingSpec.h"
#include "picture/window/CFileBitmapDialog.h"
#include "picture/window/CJPEGProgress.h"
#include "platform/system/Clock.h"
#include "platform/ui/FileDialogPlaces.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "screen/Screen.h"
#include "tests/WizardInstallation.h"

#include <QDir>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;
using enum screen::ElementId;
using app::Step;
using screen::ElementId;

// Each test gets a fresh folder named after the test under the temp directory, a whole
// installation laid out in it, and a main window whose own timer is stopped, so every state change
// happens only when a test calls Tick.
class WizardWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name keeps tests apart, and removing the folder first clears whatever an
        // earlier run left behind.
        root = fs::temp_directory_path()
            / ("pictoria-wizard-window-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        // Saved so TearDown can put it back; the window below takes its program folder from the
        // current directory as it stands after the layout.
        previous = fs::current_path();
        ASSERT_TRUE(LayOutWizardInstallation(root));
        // The codec library comes from the build's program folder, since the loading tests decode
        // real JPEG and PNG files through it.
        fs::copy_file(fs::path(PICTORIA_PROGRAM_DIR) / "libpixlode.so", root / "program/libpixlode.so");
        // Set to 0 here and back to 1 in TearDown, so the setting stays inside this test.
        platform::SetSleepScale(0);
        dialog = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(QDir::currentPath().toStdString()));
        // With the timer stopped, a test advances the window only through Tick, so each check sees
        // a known number of ticks.
        dialog->StopTimer();
        // Every modal dialog the window would run returns Rejected at once, so no nested event
        // loop waits for a user.
        dialog->SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
        dialog->show();
        // One Tick after show lets the start screen be processed before the first click looks up
        // an element's place.
        dialog->Tick();
    }
    void TearDown() override
    {
        // The window goes first, while its folder and the handlers it may call still exist; the
        // handlers are then cleared because tests install lambdas that capture their own locals.
        dialog.reset();
        platform::SetSaveFileHandler(nullptr);
        platform::SetMessageHandler(nullptr);
        platform::SetSleepScale(1);
        fs::current_path(previous);
        fs::remove_all(root);
    }

    screen::Screen& Screen() { return dialog->Screen(); }
    // Middle of the element in unscaled screen coordinates, e.g. x 100 and width 50 give 125; the
    // scaling test maps these into the window itself.
    QPoint Centre(ElementId id)
    {
        const screen::ScreenElement& e = Screen().Element(id);
        return {e.x + e.width / 2, e.y + e.height / 2};
    }
    void Click(ElementId id)
    {
        // The Tick after the click lets the window act on it before the caller checks the step or
        // the screen.
        QTest::mouseClick(dialog.get(), Qt::LeftButton, Qt::NoModifier, Centre(id));
        dialog->Tick();
    }
    // Clicks Next until the step is reached; the assertion fails if Next went past it.
    void GoToStep(Step step)
    {
        while (dialog->CurrentStep() < step)
            Click(NextUp);
        ASSERT_EQ(dialog->CurrentStep(), step);
    }
    // Reads the program folder's log and drops a trailing carriage return, so lines written with
    // CR LF compare equal to plain strings; a missing log gives no lines.
    std::vector<std::string> LogLines() const
    {
        std::ifstream log(root / "program/PICT_Log.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);)
            lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
        return lines;
    }

    fs::path root, previous;
    std::unique_ptr<CEaselwrightDlg> dialog;
};

// Share of the pixels of two window pictures of one size that are alike.
double Alike(const QImage& a, const QImage& b)
{
    // Both pictures go to one format so their pixels compare channel by channel.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    // Pictures of different sizes, or empty ones, count as not alike at all.
    if (x.size() != y.size() || x.isNull())
        return 0;
    int64_t same = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QColor p = x.pixelColor(column, row), q = y.pixelColor(column, row);
            // A pixel counts as alike when its three channel differences add up to less than 24,
            // e.g. (10,10,10) against (20,15,10) adds up to 15 and counts.
            same += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) < 24;
        }
    // Alike pixels over all pixels, so 1 means every pixel matched.
    return double(same) / (double(x.width()) * x.height());
}

}  // namespace

// Right on the style step picks another style and logs its name as the last line; Left brings the
// first back, and the step and the tips stay as they were.
TEST_F(WizardWindowTest, LeftAndRightPickTheStyleOnStepOne)
{
    GoToStep(Step::Style);
    const std::string first = dialog->Wizard().design.style.name;
    QTest::keyClick(dialog.get(), Qt::Key_Right);
    const std::string second = dialog->Wizard().design.style.name;
    EXPECT_NE(second, first);
    EXPECT_EQ(LogLines().back(), second);
    QTest::keyClick(dialog.get(), Qt::Key_Left);
    EXPECT_EQ(dialog->Wizard().design.style.name, first);
    EXPECT_TRUE(dialog->TipsEnabled()) << "the arrows have a job here";
    EXPECT_EQ(dialog->CurrentStep(), Step::Style);
}

// The pointer rests on the arrow it clicked, and Enter leaves the step: the lit arrow must go
// with the step, not stay on step 2 drawn and dead.
TEST_F(WizardWindowTest, NoStyleArrowIsLeftOnTheNextStep)
{
    GoToStep(Step::Style);
    for (ElementId arrow : {StyleLeft, StyleRight}) {
        SCOPED_TRACE(screen::Index(arrow));
        const QPoint on = Centre(arrow);
        // The pointer is moved onto the arrow before the press, so it rests there and the lit
        // arrow is what shows.
        QTest::mouseMove(dialog.get(), on);
        QTest::mouseClick(dialog.get(), Qt::LeftButton, Qt::NoModifier, on);
        dialog->Tick();
        // The lit form of the arrow just clicked must be showing before Enter, or the checks below
        // would prove nothing.
        ASSERT_TRUE(Screen().IsElementVisible(arrow == StyleLeft ? StyleLeftLit : StyleRightLit));
        QTest::keyClick(dialog.get(), Qt::Key_Return);
        dialog->Tick();
        ASSERT_EQ(dialog->CurrentStep(), Step::Picture);
        for (ElementId id : {StyleLeft, StyleLeftLit, StyleRight, StyleRightLit})
            EXPECT_FALSE(Screen().IsElementVisible(id)) << screen::Index(id);
        // Moving the pointer away and ticking must not bring any arrow back on the picture step
        // either.
        QTest::mouseMove(dialog.get(), {5, 5});
        dialog->Tick();
        for (ElementId id : {StyleLeft, StyleLeftLit, StyleRight, StyleRightLit})
            EXPECT_FALSE(Screen().IsElementVisible(id)) << "after the pointer left " << screen::Index(id);
        // Back returns to the style step so the other arrow can be tried from the same place.
        Click(BackUp);
        ASSERT_EQ(dialog->CurrentStep(), Step::Style);
    }
}

// The save captures its views in the window's back buffer; the message that follows, saved
// or not, must show over the wizard's screen, not over the last captured view on black.
TEST_F(WizardWindowTest, TheScreenStaysDrawnUnderTheSavesMessages)
{
    struct Case {
        const char* name;
        const char* file;
        const char* caption;
    };
    const Case cases[] = {
        {"saved", "Shown.iff", "Painting saved"},
        // Found only when the finished object is put in place, after the capture.
        {"not saved over a folder", "Folder.iff", "Error:"},
    };
    // A folder named like the object file makes the save fail only when the finished file is put
    // in place.
    fs::create_directories(root / "game/GameData/UserObjects/Folder.iff/inside");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoToStep(Step::Save);
        dialog->Tick();
        // The screen as drawn before the save, the reference that the picture under the message is
        // compared against.
        const QImage before = dialog->grab().toImage();
        // Stands in for the save dialog: the answer is the case's file name inside the folder the
        // request offers.
        platform::SetSaveFileHandler([&](const platform::SaveFileRequest& request) -> std::optional<std::string> {
            return (fs::path(request.folder) / c.file).string();
        });
        QImage under;
        std::vector<std::string> captions;
        // Records each message's caption and grabs the window at the moment the message would show
        // over it.
        platform::SetMessageHandler([&](const platform::MessageRequest& request) {
            captions.push_back(request.caption);
            under = dialog->grab().toImage();
            return platform::MessageResult::Ok;
        });
        Click(SaveUp);
        // Exactly one message, with the caption the case expects.
        ASSERT_EQ(captions, std::vector<std::string>{c.caption});
        // At least 90 percent of the pixels must match the screen as it was before the save.
        EXPECT_GT(Alike(before, under), 0.9);
    }
}

// Cancel, Escape or the close box of the loading window: the previous picture stays, nothing
// is written, and a click on Next made meanwhile is dropped, not run after the load.
TEST_F(WizardWindowTest, TheLoadingWindowCancelsTheLoad)
{
    // A plain green JPEG big enough to be decoded behind the loading window.
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString path = QString::fromStdString((root / "photo.jpg").string());
    ASSERT_TRUE(photo.save(path, "JPG"));
    enum class Way { Button, Escape, CloseBox };
    for (Way way : {Way::Button, Way::Escape, Way::CloseBox}) {
        SCOPED_TRACE(int(way));
        GoToStep(Step::Picture);
        // The working picture and the preview's size are recorded so a cancelled load can be shown
        // to leave both as they were.
        const std::string working = dialog->WorkingPicture();
        const screen::Size shown = Screen().ElementSize(SelectArtPicture);
        // Removed so that finding it afterwards would mean the cancelled load wrote it.
        fs::remove(root / "program/PCStemp.bmp");
        // The picture dialog is not shown; the photo is selected and the dialog reports
        // acceptance.
        dialog->SetPictureDialogRunner([&](picture::CFileBitmapDialog& files) {
            files.selectFile(path);
            return true;
        });
        bool cancelOffered = false;
        // What the user does while the loading window shows: Next on the main window, then
        // the window's way out.
        QTimer::singleShot(0, [&] {
            picture::CJPEGProgress* loading = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<picture::CJPEGProgress*>(widget); window && window->isVisible())
                    loading = window;
            ASSERT_NE(loading, nullptr);
            QTest::mouseClick(dialog.get(), Qt::LeftButton, Qt::NoModifier, Centre(NextUp));
            // The Cancel button is looked up by its object name "2"; cancelOffered records whether
            // it could be pressed.
            auto* cancel = loading->findChild<QPushButton*>("2");
            cancelOffered = cancel && cancel->isEnabled() && cancel->isVisible();
            switch (way) {
            case Way::Button:
                if (cancel)
                    QTest::mouseClick(cancel, Qt::LeftButton);
                break;
            case Way::Escape: QTest::keyClick(loading, Qt::Key_Escape); break;
            case Way::CloseBox: loading->close(); break;
            }
        });
        Click(LoadPictureUp);
        EXPECT_TRUE(cancelOffered);
        EXPECT_EQ(dialog->CurrentStep(), Step::Picture) << "the click made during the load was dropped";
        EXPECT_EQ(dialog->WorkingPicture(), working);
        EXPECT_EQ(Screen().ElementSize(SelectArtPicture), shown);
        EXPECT_FALSE(fs::exists(root / "program/PCStemp.bmp"));
        EXPECT_EQ(LogLines().back(), "Loading the picture cancelled by user.");
        EXPECT_FALSE(dialog->IsBusy());
        // Back leaves the picture step so that the next round's GoToStep enters it anew.
        Click(BackUp);
    }
}

// A decode that cannot tell how far it is runs on a worker thread; cancelled, the window goes
// at once and the decode's result, whenever it comes, is dropped.
TEST_F(WizardWindowTest, ALoadOnAWorkerThreadCancelsToo)
{
    // A large noise picture, slow enough to decode that the loading window has time to show.
    QImage grainy(4000, 3000, QImage::Format_RGB32);
    uint32_t seed = 99;
    for (int y = 0; y < grainy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grainy.scanLine(y));
        for (int x = 0; x < grainy.width(); ++x)
            line[x] = 0xFF000000u | (seed = seed * 1664525u + 1013904223u) >> 8;
    }
    const QString path = QString::fromStdString((root / "grainy.png").string());
    ASSERT_TRUE(grainy.save(path, "PNG", 90));
    GoToStep(Step::Picture);
    const std::string working = dialog->WorkingPicture();
    dialog->SetPictureDialogRunner([&](picture::CFileBitmapDialog& files) {
        files.selectFile(path);
        return true;
    });
    bool cancelled = false;
    // Every 20 ms, while the load runs inside the Click, any visible loading window gets an
    // Escape.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<picture::CJPEGProgress*>(widget); window && window->isVisible()) {
                QTest::keyClick(window, Qt::Key_Escape);
                cancelled = true;
            }
    });
    watch.start(20);
    Click(LoadPictureUp);
    watch.stop();
    // If no loading window was ever seen, the cancel path was not exercised and the test is
    // skipped instead of passing.
    if (!cancelled)
        GTEST_SKIP() << "decoded within a moment, before the loading window showed";
    EXPECT_EQ(dialog->WorkingPicture(), working);
    EXPECT_EQ(LogLines().back(), "Loading the picture cancelled by user.");
    EXPECT_FALSE(dialog->IsBusy());
}

// Expected: the existing objects folder of the first game, the folder of the game with no objects
// folder yet without its trailing slash, then each prefix root once, the second spelling of the
// Wine root with its trailing slash being dropped.
TEST(DialogPlaces, EveryGameAndEveryPrefixRootOnce)
{
    game::Installation inPrefix;
    inPrefix.gameFolder = "/home/u/.wine/drive_c/Nimos";
    inPrefix.objectsFolder = "/home/u/.wine/drive_c/Nimos/GameData/UserObjects";
    inPrefix.objectsFolderExists = true;
    game::Installation noObjectsYet;
    noObjectsYet.gameFolder = "/games/Nimos/";
    noObjectsYet.objectsFolder = "/games/Nimos/GameData/UserObjects";
    const std::vector<game::Prefix> prefixes = {
        {game::PrefixKind::Wine, "/home/u/.wine"},
        {game::PrefixKind::BottlesFlatpak, "/home/u/.var/app/com.usebottles.bottles/data/bottles/bottles/Games"},
        {game::PrefixKind::Wine, "/home/u/.wine/"},
    };
    EXPECT_EQ(
        app::GamePlaces({inPrefix, noObjectsYet}, prefixes),
        (std::vector<std::string>{"/home/u/.wine/drive_c/Nimos/GameData/UserObjects", "/games/Nimos", "/home/u/.wine",
                                  "/home/u/.var/app/com.usebottles.bottles/data/bottles/bottles/Games"}));
}

// Each dot-folder on the way to a place is listed once, cut right after the dot component: the
// Bottles path gives ".var", the wineprefixes path gives ".local", "/games/Nimos" gives nothing,
// and the last place adds only ".hidden" because ".wine" is already listed.
TEST(DialogPlaces, OnlyTheDotFoldersOnTheWayToAPlaceAreListed)
{
    EXPECT_EQ(
        platform::HiddenFoldersOnTheWay({"/home/u/.wine", "/home/u/.var/app/com.usebottles.bottles/data",
                                         "/home/u/.local/share/wineprefixes/nimos/", "/games/Nimos",
                                         "/home/u/.wine/drive_c/.hidden/x"}),
        (std::vector<std::string>{"/home/u/.wine", "/home/u/.var", "/home/u/.local", "/home/u/.wine/drive_c/.hidden"}));
}

// The save dialog offers a prefix hidden under a dot-folder in its side bar, and calls an
// object file what it is.
TEST_F(WizardWindowTest, TheSaveDialogOffersThePlacesAndNamesObjectFiles)
{
    const fs::path prefix = root / "home/.wine";
    fs::create_directories(prefix);
    // A small file with the .iff ending, so the dialog's icon provider has an object file to name.
    std::ofstream(root / "objects.iff") << "FORM";
    QList<QUrl> sidebar;
    QString type;
    // Runs inside the dialog's event loop: reads the side bar and the type shown for the .iff
    // file, then rejects, so AskSaveFileName returns no name.
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* files = qobject_cast<QFileDialog*>(widget); files && files->isVisible()) {
                sidebar = files->sidebarUrls();
                if (files->iconProvider())
                    type =
                        files->iconProvider()->type(QFileInfo(QString::fromStdString((root / "objects.iff").string())));
                files->reject();
            }
    });
    platform::SaveFileRequest request;
    request.filter = "The Nimos objects (*.iff)";
    request.folder = root.string();
    // One place exists and one does not; only the existing one may reach the side bar.
    request.places = {prefix.string(), (root / "missing").string()};
    EXPECT_FALSE(platform::AskSaveFileName(request));
    EXPECT_TRUE(sidebar.contains(QUrl::fromLocalFile(QString::fromStdString(prefix.string()))));
    EXPECT_FALSE(sidebar.contains(QUrl::fromLocalFile(QString::fromStdString((root / "missing").string()))));
    EXPECT_EQ(type, platform::kObjectFileType);
}

// Load Picture's dialog offers the Wine prefix found in the user's home, although no game
// is in it.
TEST_F(WizardWindowTest, ThePictureDialogOffersThePrefixesFound)
{
    // HOME is pointed at a home in the test folder holding only a Wine prefix, then put back right
    // after the click so later code sees the real home.
    const QByteArray home = qgetenv("HOME");
    const fs::path prefix = root / "home/.wine";
    fs::create_directories(prefix / "drive_c");
    // A drive_c folder and a system.reg file laid out as a prefix, with no game inside.
    std::ofstream(prefix / "system.reg") << "WINE REGISTRY Version 2\n";
    qputenv("HOME", QByteArray::fromStdString((root / "home").string()));
    QList<QUrl> sidebar;
    // Reads the side bar and returns false, as if the user cancelled the picture dialog.
    dialog->SetPictureDialogRunner([&](picture::CFileBitmapDialog& files) {
        sidebar = files.sidebarUrls();
        return false;
    });
    GoToStep(Step::Picture);
    Click(LoadPictureUp);
    qputenv("HOME", home);
    EXPECT_TRUE(sidebar.contains(QUrl::fromLocalFile(QString::fromStdString(prefix.string()))));
}

TEST_F(WizardWindowTest, AFileManagerThatCannotBeOpenedNamesTheFolder)
{
    const fs::path file = root / "objects/damaged.iff";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "cut";
    // Skipped where a file manager opens the folder; otherwise the reason must name the file in
    // quotes and its whole folder.
    const foundation::Done shown = app::ShowInFileManager(file.string());
    if (shown)
        GTEST_SKIP() << "a file manager answered";
    const std::string& problem = shown.Reason();
    EXPECT_NE(problem.find("\"damaged.iff\""), std::string::npos) << problem;
    EXPECT_NE(problem.find(file.parent_path().string()), std::string::npos) << problem;
}

// With Gilo off and the pointer resting, ticks on the start screen and in step 4 (the live
// preview) present nothing; a press, a new colour or a turned preview presents at once.
TEST_F(WizardWindowTest, AnIdleWizardPresentsNothing)
{
    // Space turns the tips off first, since with them on the window keeps changing by itself.
    QTest::keyClick(dialog.get(), Qt::Key_Space);  // Gilo off: he moves on his own
    ASSERT_FALSE(dialog->TipsEnabled());
    int presents = 0;
    dialog->Display().WatchPresents([&](const platform::Surface&) { ++presents; });
    // Five ticks let pending changes settle, then the presents of 50 more ticks are counted.
    const auto idle = [&] {
        for (int i = 0; i < 5; ++i)
            dialog->Tick();
        presents = 0;
        for (int i = 0; i < 50; ++i)
            dialog->Tick();
        return presents;
    };
    EXPECT_EQ(idle(), 0) << "start screen";
    GoToStep(Step::Frame);
    EXPECT_EQ(idle(), 0) << "step 4";
    // A click and a key must present within that same call, before any further idle ticks.
    Click(ColorUp);
    EXPECT_GT(presents, 0) << "a new colour";
    presents = 0;
    QTest::keyClick(dialog.get(), Qt::Key_Right);
    EXPECT_GT(presents, 0) << "a turned preview";
    EXPECT_EQ(idle(), 0) << "step 4 again";
}

// The window scales the screen to its size, proportions kept; a click lands on the element
// drawn under it, and the frames are composed at the whole factor that covers the size shown.
TEST_F(WizardWindowTest, AClickOnTheScaledScreenHitsTheElementDrawnThere)
{
    // The expected numbers fit a screen of 700 by 560: 1400 by 700 scales by 700 / 560 = 1.25 to
    // 875 wide, so (1400 - 875) / 2 = 262 is left over on the left; the frame is composed at the
    // next whole factor, 2 for 1.25 or 1.5 and 1 for 0.75, giving 1400 or 700 wide.
    struct Case {
        const char* name;
        int width, height;
        int left, top;  // of the screen in the window
        double scale;
        int frameWidth;
    };
    const Case cases[] = {
        {"twice", 1400, 1120, 0, 0, 2, 1400},
        {"one and a half", 1050, 840, 0, 0, 1.5, 1400},
        {"wide, letterboxed", 1400, 700, 262, 0, 1.25, 1400},
        {"smaller", 525, 420, 0, 0, 0.75, 700},
    };
    int frameWidth = 0;
    dialog->Display().WatchPresents([&](const platform::Surface& frame) { frameWidth = frame.Width(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->resize(c.width, c.height);
        ASSERT_EQ(dialog->size(), QSize(c.width, c.height));
        ASSERT_EQ(dialog->CurrentStep(), Step::Start);
        const QPoint at = Centre(StartUp);
        // Screen coordinates are scaled and shifted by the letterbox to find where the element is
        // drawn in the window.
        const QPoint shown(c.left + int(at.x() * c.scale), c.top + int(at.y() * c.scale));
        QTest::mouseClick(dialog.get(), Qt::LeftButton, Qt::NoModifier, shown);
        dialog->Tick();
        EXPECT_EQ(dialog->CurrentStep(), Step::Style);
        EXPECT_EQ(frameWidth, c.frameWidth);
        // Back, clicked the same scaled way, restores the start step for the next case.
        QTest::mouseClick(dialog.get(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(c.left + int(Centre(BackUp).x() * c.scale), c.top + int(Centre(BackUp).y() * c.scale)));
        dialog->Tick();
        ASSERT_EQ(dialog->CurrentStep(), Step::Start);
    }
}

TEST_F(WizardWindowTest, TheWindowSizeIsRemembered)
{
    // The ratio 770 / 616 is 1.25, the screen's own proportion.
    dialog->resize(770, 616);  // within the offscreen screen of 800 by 800
    dialog->close();
    // A new window over the same program folder must open at the size the closed one had.
    dialog = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(QDir::currentPath().toStdString()));
    EXPECT_EQ(dialog->size(), QSize(770, 616));
}

// What is chosen is shown from the first look at the step: the style on step 1 (also after
// coming back), the frame's colour and texture with their swatches on step 4.
TEST_F(WizardWindowTest, TheChoicesAreNamedWithTheirPlace)
{
    // The text of each caption the screen shows, in screen order.
    const auto captions = [&] {
        std::vector<std::string> texts;
        for (const screen::Screen::Caption& caption : Screen().Captions())
            texts.push_back(caption.text);
        return texts;
    };
    GoToStep(Step::Style);
    const std::string first = dialog->Wizard().design.style.name;
    ASSERT_EQ(captions().size(), 1u);
    // rfind from position 0 is a starts-with test: the style's name, then its place counted from
    // 1.
    EXPECT_EQ(captions()[0].rfind(first + "\n1 of ", 0), 0u) << captions()[0];
    QTest::keyClick(dialog.get(), Qt::Key_Right);
    dialog->Tick();
    EXPECT_EQ(captions()[0].rfind(dialog->Wizard().design.style.name + "\n2 of ", 0), 0u) << captions()[0];
    Click(NextUp);
    EXPECT_TRUE(captions().empty()) << "step 2 names nothing";
    Click(BackUp);
    EXPECT_EQ(captions()[0].rfind(dialog->Wizard().design.style.name + "\n2 of ", 0), 0u) << "after Back";

    GoToStep(Step::Frame);
    // The index counts from 0 while the caption counts from 1, hence the + 1.
    const int colour = painting::FrameColourIndex(dialog->Wizard().design);
    ASSERT_EQ(captions().size(), 2u);
    EXPECT_NE(captions()[0].find("\n" + std::to_string(colour + 1) + " of 9"), std::string::npos) << captions()[0];
    EXPECT_EQ(captions()[1].rfind("WoodMd\n", 0), 0u) << captions()[1];
    EXPECT_TRUE(Screen().IsElementVisible(ColourSwatch));
    EXPECT_TRUE(Screen().IsElementVisible(TextureSwatch));
    ASSERT_TRUE(Screen().Element(TextureSwatch).surface);
    Click(ColorUp);
    // ColorUp steps to the next of the 9 colours and wraps, e.g. index 8 shows "9 of 9" and then
    // "1 of 9".
    EXPECT_NE(captions()[0].find("\n" + std::to_string((colour + 1) % 9 + 1) + " of 9"), std::string::npos)
        << captions()[0];
    Click(NextUp);
    EXPECT_FALSE(Screen().IsElementVisible(ColourSwatch));
    EXPECT_TRUE(captions().empty());
}
