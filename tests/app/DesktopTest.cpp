// Pictures given from outside the wizard: on the command line, several at once (a batch of
// paintings), dropped together, the recent pictures, and the main program's own options.

#include "app/CEaselwrightDlg.h"
#include "app/PictureBatch.h"
#include "app/RecentPictures.h"
#include "app/StartArguments.h"
#include "saved/PaintingList.h"
#include "platform/system/Clock.h"
#include "platform/ui/MessageBox.h"
#include "tests/WizardInstallation.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;
using enum screen::ElementId;
using app::Step;
using Action = app::StartRequest::Action;

// Each case is read against the folder /home/u. Relative names are joined to it and normalised, so
// "../x/./c.bmp" becomes /home/x/c.bmp. Help wins even after a picture, and --version ahead of
// --bogus still gives Version. After "--", every argument is taken as a picture name, even
// "--help".
TEST(StartArgumentsTest, PicturesOptionsAndTheEndOfOptions)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        Action action;
        std::vector<std::string> pictures;
    };
    const Case cases[] = {
        {"nothing", {}, Action::Run, {}},
        {"relative and absolute", {"a.jpg", "/p/b.png"}, Action::Run, {"/home/u/a.jpg", "/p/b.png"}},
        {"dots resolved", {"../x/./c.bmp"}, Action::Run, {"/home/x/c.bmp"}},
        {"help anywhere", {"a.jpg", "--help"}, Action::Help, {}},
        {"short help", {"-h"}, Action::Help, {}},
        {"version", {"--version", "--bogus"}, Action::Version, {}},
        {"unknown option", {"a.jpg", "--bogus"}, Action::Refuse, {}},
        {"standard input is no picture", {"-"}, Action::Refuse, {}},
        {"after --, dashes are names", {"--", "-odd.jpg", "--help"}, Action::Run, {"/home/u/-odd.jpg", "/home/u/--help"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const app::StartRequest request = app::ReadStartArguments(c.arguments, "/home/u");
        EXPECT_EQ(request.action, c.action);
        EXPECT_EQ(request.pictures, c.pictures);
        // The problem text is checked only for refusals, and it must name the unknown option.
        if (c.action == Action::Refuse)
            EXPECT_NE(request.problem.find("unknown option"), std::string::npos);
    }
}

// The program itself: help and version without a display, an unknown option refused with 2.
TEST(StartArgumentsTest, TheProgramAnswersHelpVersionAndUnknownOptions)
{
    struct Case {
        QStringList arguments;
        int status;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: Pictoria", ""},
        {{"--version"}, 0, "Pictoria ", ""},
        {{"--bogus"}, app::kUsageStatus, "", "Pictoria: unknown option --bogus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With both display variables removed, a run that tried the xcb platform could not open a
        // display. So a zero status here shows that help and version answered without one.
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        // Only the refusal gets as far as opening a display.
        environment.insert("QT_QPA_PLATFORM", c.status ? "offscreen" : "xcb");
        program.setProcessEnvironment(environment);
        program.start(QString(PICTORIA_PROGRAM_DIR) + "/Pictoria", c.arguments);
        // A one-minute wait allows for the program's start. If it times out, the case fails before
        // its outputs are read.
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status);
        // An empty expected text ("") matches any output, so each case checks only the stream it
        // fills in.
        EXPECT_TRUE(program.readAllStandardOutput().startsWith(c.out));
        EXPECT_TRUE(program.readAllStandardError().contains(c.err));
    }
}

// WithRecent puts the new name first, drops an earlier copy of it, and cuts the list to
// kRecentPictures. The last two expectations hold only when that limit is 8: "new", then "1" to
// "7", with "8" dropped.
TEST(RecentPicturesTest, NewestFirstOnceEachAndCut)
{
    const std::vector<std::string> full{"1", "2", "3", "4", "5", "6", "7", "8"};
    EXPECT_EQ(app::WithRecent({}, "a"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(app::WithRecent(std::vector<std::string>{"a", "b", "c"}, "c"), (std::vector<std::string>{"c", "a", "b"}));
    const std::vector<std::string> cut = app::WithRecent(full, "new");
    ASSERT_EQ(cut.size(), app::kRecentPictures);
    EXPECT_EQ(cut.front(), "new");
    EXPECT_EQ(cut.back(), "7");
}

// Each test lays out a full installation in a temporary folder named after the test. It adds the
// picture loader library beside the program and writes three photos: two real pictures, and
// notes.jpg, which holds text. Messages are recorded instead of shown, and waits are scaled to
// zero.
class DesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name keeps tests apart. remove_all clears whatever an earlier run left in
        // the folder.
        root = fs::temp_directory_path()
            / ("pictoria-desktop-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        // The current folder is saved first, because LayOutWizardInstallation moves into the
        // program folder and TearDown moves back.
        previous = fs::current_path();
        ASSERT_TRUE(LayOutWizardInstallation(root));
        // This is copied separately because the layout copies only folders, .PCS files and the
        // template from the program folder.
        fs::copy_file(fs::path(PICTORIA_PROGRAM_DIR) / "libpixlode.so", root / "program/libpixlode.so");
        fs::create_directories(root / "photos");
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(Photo("Harbour.bmp"), "BMP"));
        image.fill(Qt::darkRed);
        ASSERT_TRUE(image.save(Photo("Sunset.png"), "PNG"));
        std::ofstream(Photo("notes.jpg").toStdString()) << "not a picture";
        platform::SetSleepScale(0);
        // Every message is recorded and answered Ok, so a test can count and read them afterwards.
        platform::SetMessageHandler([this](const platform::MessageRequest& request) {
            messages.push_back(request.text);
            return platform::MessageResult::Ok;
        });
        // At this point the current folder is root/program, set by the layout, so that is the
        // dialog's program folder.
        dialog = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(QDir::currentPath().toStdString()));
        // With the timer stopped, the tests move the wizard along by calling Tick themselves.
        dialog->StopTimer();
        // The progress window runs the batch as the user sees it; the summary is read.
        dialog->SetDialogRunner([this](QDialog& shown) {
            // Only the progress window runs its modal loop. The summary's heading and details are
            // copied out, and every other dialog is answered Accepted without being shown.
            if (shown.objectName() == "BatchProgress")
                return shown.exec();
            if (shown.objectName() == "BatchSummary") {
                heading = shown.findChild<QLabel*>("heading")->text().toStdString();
                details = shown.findChild<QPlainTextEdit*>("details")->toPlainText().toStdString();
            }
            return int(QDialog::Accepted);
        });
    }
    // The dialog is destroyed before the handlers it uses are cleared. The current folder is
    // restored before root is removed, since root contains it.
    void TearDown() override
    {
        dialog.reset();
        platform::SetMessageHandler(nullptr);
        platform::SetSleepScale(1);
        fs::current_path(previous);
        fs::remove_all(root);
    }

    QString Photo(const char* name) const { return QString::fromStdString((root / "photos" / name).string()); }
    fs::path Objects() const { return root / "game/GameData/UserObjects"; }
    // Opens the way a start with pictures does. The list is handed over before the window shows,
    // then the wizard ticks twice with an event pass in between.
    void Open(const std::vector<std::string>& pictures)
    {
        dialog->OpenAtStart(pictures);
        dialog->show();
        dialog->Tick();
        QCoreApplication::processEvents();  // the pictures open once the first tick is over
        dialog->Tick();
    }
    // Reads the title stored inside a saved painting file.
    std::string TitleOf(const fs::path& file) { return saved::DescribePainting(file.string()).title; }

    fs::path root, previous;
    std::unique_ptr<CEaselwrightDlg> dialog;
    std::vector<std::string> messages;
    std::string heading, details;
};

// A single picture is copied in as the working picture, PCStemp.bmp, in the program folder. It
// shows no message and becomes the only recent picture.
TEST_F(DesktopTest, OnePictureOpensAtThePictureStepAndIsOfferedAgain)
{
    Open({Photo("Sunset.png").toStdString()});
    EXPECT_EQ(dialog->CurrentStep(), Step::Picture);
    EXPECT_EQ(dialog->WorkingPicture(), (root / "program/PCStemp.bmp").string());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(app::RecentPictures(), (std::vector<std::string>{Photo("Sunset.png").toStdString()}));

    // A recent picture that is gone is not offered.
    app::RememberRecentPicture((root / "photos/gone.png").string());
    EXPECT_EQ(app::RecentPictures(), (std::vector<std::string>{Photo("Sunset.png").toStdString()}));

    // The Load button's menu (right button) loads the one chosen.
    app::RememberRecentPicture(Photo("Harbour.bmp").toStdString());
    QStringList offered;
    // The popup menu runs its own loop inside mousePress, so this check is queued to run once that
    // loop is going. Return on the first entry chooses it and closes the menu.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            offered.push_back(action->text());
        menu->setActiveAction(menu->actions().front());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const screen::ScreenElement& load = dialog->Screen().Element(LoadPictureUp);
    // A right press at the centre of the Load button's element opens the recent-pictures menu.
    QTest::mousePress(dialog.get(), Qt::RightButton, Qt::NoModifier, {load.x + load.width / 2, load.y + load.height / 2});
    // Newest first: Harbour.bmp was remembered last. The entries show file names only.
    EXPECT_EQ(offered, (QStringList{"Harbour.bmp", "Sunset.png"}));
    EXPECT_EQ(dialog->WorkingPicture(), Photo("Harbour.bmp").toStdString());
}

TEST_F(DesktopTest, APictureThatCannotBeLoadedIsToldAsTheLoadButtonTellsIt)
{
    // notes.jpg has a picture's name but holds text. It still lands at the picture step, with
    // exactly one message.
    Open({Photo("notes.jpg").toStdString()});
    EXPECT_EQ(dialog->CurrentStep(), Step::Picture);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("Could not load this picture.")) << messages[0];
}

// One painting each, titled after the file, where paintings go; nothing already there replaced.
TEST_F(DesktopTest, SeveralPicturesMakeABatchWithASummary)
{
    // A painting already named Sunset.iff must survive. The batch then takes the next free name,
    // Sunset 2.iff.
    std::ofstream(Objects() / "Sunset.iff") << "someone's painting";
    Open({Photo("Harbour.bmp").toStdString(), Photo("Sunset.png").toStdString(), Photo("notes.jpg").toStdString(),
          (root / "photos/missing.png").string()});

    EXPECT_EQ(TitleOf(Objects() / "Harbour.iff"), "Harbour");
    EXPECT_EQ(TitleOf(Objects() / "Sunset 2.iff"), "Sunset");
    std::ifstream kept(Objects() / "Sunset.iff");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone's painting");
    // rfind with a start position of 0 returns 0 only when the heading begins with this text.
    EXPECT_EQ(heading.rfind("2 paintings saved in " + Objects().string() + ".", 0), 0u) << heading;
    // Each saved picture gets a line of its file name and the painting made. The two refused
    // pictures are listed with a reason; the reason for notes.jpg is left unchecked.
    for (const char* line : {"Harbour.bmp  \u2192  Harbour.iff\n", "Sunset.png  \u2192  Sunset 2.iff  (Sunset.iff exists and was kept)\n",
                             "2 pictures refused:\n", "missing.png: the file does not exist\n", "notes.jpg: "})
        EXPECT_NE(details.find(line), std::string::npos) << line << " in\n" << details;
    EXPECT_EQ(dialog->CurrentStep(), Step::Start);
    // Every file left among the paintings must be a finished .iff.
    for (const auto& entry : fs::directory_iterator(Objects()))
        EXPECT_TRUE(entry.path().extension() == ".iff") << "left behind: " << entry.path();
}

TEST_F(DesktopTest, SeveralFilesDroppedTogetherMakeABatch)
{
    // No pictures are given, so the wizard is ready at its start screen.
    Open({});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Photo("Harbour.bmp")), QUrl::fromLocalFile(Photo("Sunset.png"))});
    dialog->Tick();
    // The style step takes drops.
    const screen::ScreenElement& start = dialog->Screen().Element(NextUp);
    QTest::mouseClick(dialog.get(), Qt::LeftButton, Qt::NoModifier, {start.x + start.width / 2, start.y + start.height / 2});
    dialog->Tick();
    ASSERT_EQ(dialog->CurrentStep(), Step::Style);
    // The drag-enter is sent first, and only then the drop. Both go to the style step, reached by
    // clicking Next on the start screen.
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.get(), &enter);
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.get(), &drop);
    EXPECT_TRUE(fs::exists(Objects() / "Harbour.iff"));
    EXPECT_TRUE(fs::exists(Objects() / "Sunset.iff"));
    EXPECT_EQ(heading.rfind("2 paintings saved in", 0), 0u) << heading;
    // Neither name existed before, so each painting keeps its own name, and the wizard stays where
    // the drop happened.
    EXPECT_EQ(dialog->CurrentStep(), Step::Style);
}

// Cancel lets the paintings being made finish and starts no more; the summary counts the rest.
TEST_F(DesktopTest, CancelStopsTheBatchBetweenPictures)
{
    // Twelve copies of one picture, so a cancel made as soon as the progress window opens leaves
    // some of them unmade.
    std::vector<std::string> pictures;
    for (int i = 0; i < 12; ++i) {
        const QString name = Photo(("p" + std::to_string(i) + ".png").c_str());
        QFile::copy(Photo("Sunset.png"), name);
        pictures.push_back(name.toStdString());
    }
    dialog->SetDialogRunner([this](QDialog& shown) {
        if (shown.objectName() == "BatchProgress") {
            // reject is queued to run once exec's loop starts, as if Cancel were pressed at the
            // first moment.
            QTimer::singleShot(0, &shown, [&shown] { shown.reject(); });
            return shown.exec();
        }
        if (shown.objectName() == "BatchSummary")
            heading = shown.findChild<QLabel*>("heading")->text().toStdString();
        return int(QDialog::Accepted);
    });
    Open(pictures);
    std::size_t made = 0;
    // Counts the finished paintings; none may be a file with another extension.
    for (const auto& entry : fs::directory_iterator(Objects())) {
        EXPECT_TRUE(entry.path().extension() == ".iff") << "left behind: " << entry.path();
        ++made;
    }
    EXPECT_LT(made, pictures.size());
    // The summary must count exactly the pictures with no painting. For example, 12 given and 3
    // made must read "Cancelled: 9 pictures were not made."
    EXPECT_NE(heading.find("Cancelled: " + std::to_string(pictures.size() - made) + " pictures were not made."),
              std::string::npos)
        << heading;
}

}  // namespace
