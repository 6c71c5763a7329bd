/*
 * Checks the program's start-up by running CEaselwright::InitInstance against display metrics set
 * through an override, with message boxes and sounds captured into member vectors instead of shown
 * or played. The fixture's Start method replaces the splash and main-window run hooks so that
 * nothing modal runs, then records whether the main window was reached and which exit code was
 * left. Each test compares the log lines, the captured messages and the recorded events with what
 * a given display should produce. TearDown removes every hook and drains the application's pending
 * exit request, so later tests' modal loops still run.
 */
#include "AppTestSupport.h"

#include "app/CEaselwright.h"
#include "app/CEaselwrightDlg.h"
#include "app/CSplashWindow.h"
#include "platform/display/Metrics.h"
#include "platform/ui/MessageBox.h"
#include "sound/PlaySound.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <QDialog>
#include <QFileDialog>
#include <QPalette>

namespace {

// Shares one program folder per test through ProgramFolderTest; each Start call builds a fresh
// CEaselwright on it.
class StartUpTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Every message box is answered Ok at once and kept, so tests can check its text, caption,
        // icon and owner.
        platform::SetMessageHandler([this](const platform::MessageRequest& request) {
            m_messages.push_back(request);
            return platform::MessageResult::Ok;
        });
        // Tunes are recorded in the same m_events list as splash runs, so a test can check that
        // the tune comes before the splash.
        sound::SetSoundListener(
            [this](const std::string& name, sound::PlayMode) { m_events.push_back("play " + name); });
    }

    void TearDown() override
    {
        // The handlers capture this, so they are cleared before the fixture is destroyed; the
        // display override goes too, so the next test sees no leftover metrics.
        platform::SetMessageHandler({});
        sound::SetSoundListener({});
        platform::SetDisplayMetricsOverride(std::nullopt);
        // A failed start-up asks the application to exit, which would end every later modal
        // loop at once; running and leaving the application's own loop clears that request.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        ProgramFolderTest::TearDown();
    }

    // Runs start-up; the main window is constructed but not run.
    bool Start(platform::DisplayMetrics metrics)
    {
        // Every display query made during InitInstance sees these metrics instead of the real
        // screen.
        platform::SetDisplayMetricsOverride(metrics);
        CEaselwright program(app::ProgramFolderAt(QDir::currentPath().toStdString()));
        // Cleared per run, so a test that calls Start twice sees only the second run's events and
        // main-window flag.
        m_mainWindowRan = false;
        m_events.clear();
        // Records the splash's title in place of running it, which would otherwise wait on a
        // window.
        program.runSplashWindow = [this](CSplashWindow& splash) {
            m_events.push_back("splash " + splash.windowTitle().toStdString());
        };
        program.runMainWindow = [this](CEaselwrightDlg&) { m_mainWindowRan = true; };
        // The exit code is read before the program goes out of scope at the end of Start.
        bool result = program.InitInstance();
        m_exitCode = program.ExitCode();
        return result;
    }

    std::vector<platform::MessageRequest> m_messages;
    bool m_mainWindowRan = false;
    int m_exitCode = 0;
    std::vector<std::string> m_events;
};

TEST_F(StartUpTest, ChecksTheDisplayInOrderAndLogsWhatItFound)
{
    const std::string resolutionText = "Your screen is too small for Pictoria";
    const std::string depthText = "You must be in 16-bit color to run this application.";
    const std::string directXText = "This application requires Microsoft DirectX 7 or higher.";
    struct Case {
        const char* name;
        platform::DisplayMetrics metrics;
        std::string message;  // empty: start-up passes
        std::vector<std::string> log;
    };
    // The log ends at the first failing check, which shows the order: resolution, then colour
    // depth, then the splash, then DirectX. A 1024 x 768 desktop at 32 bits passes the size check,
    // logs its depth and stops at "16-bit not detected.". The cases with 0x500 and 0 in the last
    // field get past the splash and fail after "Detecting Direct X.".
    const Case cases[] = {
        {"width too small",
         {799, 600, 16, 0x600},
         resolutionText,
         {"Log Started", "800x600 or higher not detected.", "Actual Desktop Resolution is: 799 x 600"}},
        {"height too small",
         {800, 599, 16, 0x600},
         resolutionText,
         {"Log Started", "800x600 or higher not detected.", "Actual Desktop Resolution is: 800 x 599"}},
        {"32-bit desktop",
         {1024, 768, 32, 0x600},
         depthText,
         {"Log Started", "800x600 or higher detected.", "Actual Desktop Resolution is: 1024 x 768",
          "Actual Desktop Color Depth is: 32 bits per pixel", "16-bit not detected."}},
        {"DirectX 5 surfaces only",
         {800, 600, 16, 0x500},
         directXText,
         {"Log Started", "800x600 or higher detected.", "Actual Desktop Resolution is: 800 x 600",
          "Actual Desktop Color Depth is: 16 bits per pixel", "Attempting to show Splash Screen.",
          "Splash Screen was shown.", "Detecting Direct X."}},
        {"no DirectDraw at all",
         {800, 600, 16, 0},
         directXText,
         {"Log Started", "800x600 or higher detected.", "Actual Desktop Resolution is: 800 x 600",
          "Actual Desktop Color Depth is: 16 bits per pixel", "Attempting to show Splash Screen.",
          "Splash Screen was shown.", "Detecting Direct X."}},
        {"everything as expected",
         {800, 600, 16, 0x600},
         "",
         {"Log Started", "800x600 or higher detected.", "Actual Desktop Resolution is: 800 x 600",
          "Actual Desktop Color Depth is: 16 bits per pixel", "Attempting to show Splash Screen.",
          "Splash Screen was shown.", "Detecting Direct X.", "Everything was as expected.", "Starting Pictoria."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        // Every case, including the one that reaches the main window, expects InitInstance to
        // return false, so success is judged by m_mainWindowRan and the exit code.
        EXPECT_FALSE(Start(c.metrics));
        EXPECT_EQ(LogLines(), c.log);
        if (c.message.empty()) {
            EXPECT_TRUE(m_messages.empty());
            EXPECT_TRUE(m_mainWindowRan);
            EXPECT_EQ(m_exitCode, 0);
        } else {
            ASSERT_EQ(m_messages.size(), 1u);
            // rfind with position 0 returns 0 only when the text begins with the expected words,
            // so the message may carry more text after them.
            EXPECT_EQ(m_messages[0].text.rfind(c.message, 0), 0u) << m_messages[0].text;
            EXPECT_EQ(m_messages[0].caption, "Problem:");
            EXPECT_EQ(m_messages[0].icon, platform::MessageIcon::Error);
            // A null owner means the box has no parent window, since no main window exists yet.
            EXPECT_EQ(m_messages[0].owner, nullptr);
            EXPECT_FALSE(m_mainWindowRan);
            EXPECT_EQ(m_exitCode, -1);
        }
    }
}

TEST_F(StartUpTest, TooSmallAtAScaleNamesTheLogicalSizeTheScaleAndWhatToChange)
{
    const std::string scaled =
        "Your screen is too small for Pictoria: it needs 800 x 600 pixels, and this display offers 640 x 512 "
        "logical pixels at a scale of 2. Choose a higher resolution or a smaller scale in your desktop's display "
        "settings, or start Pictoria with QT_SCALE_FACTOR set below 1 (QT_SCALE_FACTOR=0.5 halves the scale).";
    struct Case {
        const char* name;
        int desktopDepth;
        std::string text;
    };
    const Case cases[] = {
        {"24-bit desktop", 24, scaled},
        {"16-bit desktop", 16, scaled + " Pictoria also needs a desktop of 16-bit colour or more."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        // The display reports 640 x 512 logical pixels at a scale of 2, and only the last field
        // changes between cases.
        EXPECT_FALSE(Start({640, 512, 16, 0x600, 2.0, c.desktopDepth}));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].text, c.text);
        // The log stops at the resolution line, so a size failure skips the depth check even on
        // the 24-bit desktop.
        EXPECT_EQ(LogLines().back(), "Actual Desktop Resolution is: 640 x 512");
    }
}

TEST_F(StartUpTest, TheSplashShowsWithItsTuneOnlyOnA16BitDesktop)
{
    Start({800, 600, 16, 0x600});
    EXPECT_EQ(m_events, (std::vector<std::string>{"play Nimos", "splash Pictoria"}));
    // Start empties m_events first, so an empty list shows that the 32-bit run neither played the
    // tune nor ran the splash.
    Start({800, 600, 32, 0x600});
    EXPECT_TRUE(m_events.empty());
}

TEST_F(StartUpTest, EveryRunStartsAFreshLogWithCrLfLineEnds)
{
    Start({1024, 768, 16, 0x600});
    // The second run fails the depth check, so its last log line is "16-bit not detected.".
    Start({1024, 768, 32, 0x600});
    const QByteArray bytes = LogBytes();
    EXPECT_TRUE(bytes.startsWith("Log Started\r\n"));
    // A single "Log Started" across two runs shows that each run truncates the log instead of
    // appending to it.
    EXPECT_EQ(bytes.count("Log Started"), 1);
    EXPECT_TRUE(bytes.endsWith("16-bit not detected.\r\n"));
    // Every line feed belongs to a CR LF pair and so does every carriage return, so the log holds
    // no bare LF and no bare CR.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
}

TEST_F(StartUpTest, TheWizardsDialogsShowInTheDialogColours)
{
    // A plain dialog stands for the catalog, about, exit and progress dialogs; the main
    // window and the file dialogs keep their own look.
    const QColor blue(0, 80, 143);
    QColor dialogWindow, dialogText, mainWindow, fileWindow;
    // Set directly because Start is not used here; these metrics pass every check, so the
    // main-window hook runs.
    platform::SetDisplayMetricsOverride(platform::DisplayMetrics{800, 600, 16, 0x600});
    {
        // Scoped so that the program is destroyed before the check on a later dialog.
        CEaselwright program(app::ProgramFolderAt(QDir::currentPath().toStdString()));
        program.runSplashWindow = [](CSplashWindow&) {};
        program.runMainWindow = [&](CEaselwrightDlg& main) {
            QDialog dialog(&main);
            dialog.show();
            dialogWindow = dialog.palette().color(QPalette::Window);
            dialogText = dialog.palette().color(QPalette::WindowText);
            main.show();
            mainWindow = main.palette().color(QPalette::Window);
            QFileDialog files(&main);
            // A non-native dialog is a Qt widget, so its palette can be read.
            files.setOption(QFileDialog::DontUseNativeDialog);
            files.show();
            fileWindow = files.palette().color(QPalette::Window);
        };
        // The hook runs inside InitInstance, so the colours are captured before the scope closes.
        program.InitInstance();
    }
    EXPECT_EQ(dialogWindow, blue);
    EXPECT_EQ(dialogText, QColor(Qt::white));
    EXPECT_NE(mainWindow, blue);
    EXPECT_NE(fileWindow, blue);

    // Once the application object is gone, so are its colours.
    QDialog later;
    later.show();
    EXPECT_NE(later.palette().color(QPalette::Window), blue);
}

TEST_F(StartUpTest, AStartFolderThatCannotBeWrittenDoesNotStopTheProgram)
{
    // A folder in the log's place makes every open fail, even for root.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("PICT_Log.txt"));
    // Start-up carries on without its log: the main window is reached and no message is shown.
    Start({800, 600, 16, 0x600});
    EXPECT_TRUE(m_mainWindowRan);
    EXPECT_TRUE(m_messages.empty());
}

}  // namespace
