/*
 * Drives CEaselwrightDlg, the six-step wizard window, with synthetic clicks, key events, drops and
 * clipboard pastes, and checks the current step, the visible screen elements, the log lines, the
 * stored settings and the messages shown. The fixture opens a dialog whose inner modal dialogs
 * return Rejected at once and whose exit confirmation is answered from m_confirmAnswer while being
 * counted, then ticks once so element rectangles exist before any click. Clicks aim at the centre
 * of an element's layout rectangle, so tests follow the layout instead of fixed coordinates.
 * GoToStep only presses Next, so it can only move forward. PictureDropTest adds a folder of sample
 * files and keeps the text of each message.
 */
#include "AppTestSupport.h"

#include "app/CEaselwrightDlg.h"
#include "app/ReadmeWindow.h"
#include "picture/window/CFileBitmapDialog.h"
#include "platform/ui/MessageBox.h"
#include "app/WizardState.h"
#include "foundation/RunLog.h"
#include "platform/settings/Settings.h"
#include "platform/system/Shell.h"
#include "screen/Screen.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QFocusEvent>
#include <QImage>
#include <QTextBrowser>
#include <QTest>

#include <memory>

namespace {

using enum screen::ElementId;
using screen::ElementId;
using app::Step;

// Each test starts with a fresh log in the test folder and a dialog already shown on the start
// screen.
class StepMachineTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Points the log at the test folder and starts it, so the first log line of every test is
        // "Log Started".
        foundation::SetStartFolder(m_dir.path().toStdString());
        foundation::StartLog("Log Started");
        OpenDialog();
    }

    void TearDown() override
    {
        m_dialog.reset();
        ProgramFolderTest::TearDown();
    }

    void OpenDialog()
    {
        // Assigning replaces and destroys any earlier dialog, so tests that call OpenDialog per
        // case start each case on the start screen with unsaved state reset.
        m_dialog = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(QDir::currentPath().toStdString()));
        // The about box and the catalog dialog close at once; their tests are elsewhere.
        m_dialog->SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
        // Counts each exit question and answers with m_confirmAnswer, which is false unless a test
        // sets it, so by default a close is refused.
        m_dialog->SetExitConfirmation([this](QWidget*) {
            ++m_confirmations;
            return m_confirmAnswer;
        });
        m_dialog->show();
        m_dialog->Tick();  // the first tick lays out the screen
    }

    screen::Screen& Screen() { return m_dialog->Screen(); }

    // Sends a press and a release of the left button at window coordinates.
    void ClickAt(int x, int y) { QTest::mouseClick(m_dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }

    // A click inside the element's layout rectangle.
    void Click(ElementId id)
    {
        const screen::ScreenElement& e = Screen().Element(id);
        // For an element at x 100 with width 50, the click lands at x 125.
        ClickAt(e.x + e.width / 2, e.y + e.height / 2);
    }

    void GoToStep(Step step)
    {
        // Each Next click moves one step forward; if the wanted step is behind the current one,
        // the loop is skipped and the assertion fails.
        while (m_dialog->CurrentStep() < step)
            Click(NextUp);
        ASSERT_EQ(m_dialog->CurrentStep(), step);
    }

    std::unique_ptr<CEaselwrightDlg> m_dialog;
    int m_confirmations = 0;
    bool m_confirmAnswer = false;
};

TEST_F(StepMachineTest, SharedRectanglesActByStep)
{
    // Start, Next and Save share one rectangle; About and Back share another.
    const Step order[] = {Step::Start, Step::Style, Step::Picture, Step::Crop, Step::Frame, Step::Catalog, Step::Save};
    // On the start screen the shared rectangle acts as Start.
    Click(NextUp);
    EXPECT_EQ(m_dialog->CurrentStep(), Step::Style) << "Start on the start screen";
    // Runs for i from 1 to 5, clicking the Start rectangle as Next: from Style (i 1) to Picture,
    // up to Catalog (i 5) to Save.
    for (size_t i = 1; i + 1 < std::size(order); ++i) {
        Click(StartUp);
        EXPECT_EQ(m_dialog->CurrentStep(), order[i + 1]) << "Next after step " << i;
    }
    // On the save step the same rectangle acts as Save; the save dialog is cancelled, so the step
    // stays.
    Click(NextUp);
    EXPECT_EQ(m_dialog->CurrentStep(), Step::Save) << "Save keeps the step when nothing was saved";
    EXPECT_FALSE(m_dialog->NothingUnsaved()) << "a cancelled save leaves the work unsaved";

    // Runs i from 6 down to 1, clicking the About rectangle as Back each time, ending on Start.
    for (size_t i = std::size(order) - 1; i >= 1; --i) {
        Click(AboutUp);
        EXPECT_EQ(m_dialog->CurrentStep(), order[i - 1]) << "Back after step " << i;
    }
    // On the start screen this rectangle opens About, which the dialog runner closes at once.
    Click(BackUp);
    EXPECT_EQ(m_dialog->CurrentStep(), Step::Start) << "About on the start screen";

    const std::vector<std::string> expected = {
        "Log Started",
        "Step changed to Step 1: Select Painting Style",
        "Step changed to Step 2: Select Art",
        "Step changed to Step 3: Resize Art",
        "Step changed to Step 4: Select Frame",
        "Step changed to Step 5: Set Catalog Info",
        "Step changed to Step 6: Save Painting",
        "Calling save function.",
        "Bringing up save dialog box.",
        "Save was cancelled by the user.",
        "Step changed to Step 5: Set Catalog Info",
        "Step changed to Step 4: Select Frame",
        "Step changed to Step 3: Resize Art",
        "Step changed to Step 2: Select Art",
        "Step changed to Step 1: Select Painting Style",
        "Step changed to Step 0: Start",
    };
    // The whole log, in order, shows each step change, the cancelled save between step 6 and step
    // 5, and that opening About logged nothing.
    EXPECT_EQ(LogLines(), expected);
}

TEST_F(StepMachineTest, StatusTextAndElementsFollowTheStep)
{
    struct Case {
        Step step;
        const char* title;
        std::vector<ElementId> shown;
        std::vector<ElementId> hidden;
    };
    const Case cases[] = {
        {Step::Start,
         "Click on the Nimo for help when he waves with an idea balloon.",
         {StartUp, AboutUp, CentreWell, MyPaintingsUp, EaselStart},
         {NextUp, BackUp, EaselChoose}},
        {Step::Style,
         "Step 1 of 6: Choose a picture type.",
         {NextUp, BackUp, StyleLeft, StyleRight, StylePreview, EaselChoose},
         {StartUp, AboutUp, CentreWell, MyPaintingsUp, EaselStart}},
        {Step::Picture,
         "Step 2 of 6: Select a graphic.",
         {NextUp, BackUp, CentreWell, LoadPictureUp, SelectArtPicture, EaselChoose},
         {StyleLeft, StyleRight, StylePreview}},
        {Step::Crop,
         "Step 3 of 6: Resize the art",
         {NextUp, BackUp, LeftWell, MiddleWell, RightWell, AutoresizeUp, BiggerUp, SmallerUp, ResizeArtPicture,
          EaselResize},
         {CentreWell, LoadPictureUp, SelectArtPicture, EaselChoose}},
        {Step::Frame,
         "Step 4 of 6: Select Frame",
         {NextUp, BackUp, CentreWell, ColorUp, TextureUp, MiddleWell, EaselResize},
         {LeftWell, RightWell, AutoresizeUp, BiggerUp, SmallerUp, ResizeArtPicture, CropFrame}},
        {Step::Catalog,
         "Step 5 of 6: Set Catalog Information.",
         {NextUp, BackUp, CentreWell, CatalogUp, EaselFinish},
         {ColorUp, TextureUp, MiddleWell, EaselResize}},
        {Step::Save, "Step 6 of 6: Save the painting.", {SaveUp, BackUp, EaselFinish}, {NextUp, CentreWell, CatalogUp}},
    };
    // The cases share one dialog and GoToStep only goes forward, so they must stay in step order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        GoToStep(c.step);
        // A tick brings the status text and element visibility up to date with the new step.
        m_dialog->Tick();
        EXPECT_EQ(Screen().StatusText(), c.title);
        for (ElementId id : c.shown)
            EXPECT_TRUE(Screen().IsElementVisible(id)) << "element " << screen::Index(id);
        for (ElementId id : c.hidden)
            EXPECT_FALSE(Screen().IsElementVisible(id)) << "element " << screen::Index(id);
    }
}

TEST_F(StepMachineTest, HeldUpArrowAdvancesFromAnyClick)
{
    // The key is pressed but not released, so the dialog's input keeps it down for every click
    // below.
    QTest::keyPress(m_dialog.get(), Qt::Key_Up);
    for (Step step : {Step::Style, Step::Picture, Step::Crop, Step::Frame, Step::Catalog, Step::Save}) {
        // The point lies on no particular button; with Up held the click still moves one step on.
        ClickAt(600, 100);
        EXPECT_EQ(m_dialog->CurrentStep(), step);
    }
    // On the save step the shortcut saves, and the save is cancelled, so the work stays unsaved.
    ClickAt(600, 100);
    EXPECT_EQ(m_dialog->CurrentStep(), Step::Save) << "on the save step the shortcut saves";
    EXPECT_FALSE(m_dialog->NothingUnsaved());
    // Releasing the key keeps it from staying held in the dialog's input.
    QTest::keyRelease(m_dialog.get(), Qt::Key_Up);
}

TEST_F(StepMachineTest, WithTheUpArrowHeldEachStepsRowsKeepTheirOrder)
{
    // The shortcut acts wherever the click lands; a row tried before Next or Save wins.
    struct Case {
        Step step;
        ElementId clicked;
        Step after;
    };
    const Case cases[] = {
        {Step::Style, StyleLeft, Step::Picture},    {Step::Picture, LoadPictureUp, Step::Crop},
        {Step::Crop, AutoresizeUp, Step::Crop},     {Step::Frame, ColorUp, Step::Frame},
        {Step::Catalog, CatalogUp, Step::Save},     {Step::Save, BackUp, Step::Save},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(screen::Index(c.clicked));
        // A new dialog per case, since earlier cases move the step and GoToStep cannot go back.
        OpenDialog();
        GoToStep(c.step);
        // Only log lines added after this point belong to the case.
        const size_t lines = LogLines().size();
        QTest::keyPress(m_dialog.get(), Qt::Key_Up);
        Click(c.clicked);
        QTest::keyRelease(m_dialog.get(), Qt::Key_Up);
        // StyleLeft on the style step moves to Picture without a style change; AutoresizeUp on the
        // crop step stays on Crop; CatalogUp on step 5 moves to Save.
        EXPECT_EQ(m_dialog->CurrentStep(), c.after);
        // The shortcut must not let the style arrows run, so no new line may be the style-change
        // heading.
        for (size_t i = lines; i < LogLines().size(); ++i)
            EXPECT_NE(LogLines()[i], "Changed Painting Style:");
    }
    // The last case clicks Back on the save step with Up held; the log ends with the cancelled
    // save, so the shortcut saved rather than going back.
    EXPECT_EQ(LogLines().back(), "Save was cancelled by the user.") << "Save, not Back";
}

TEST_F(StepMachineTest, ClosingAsksExactlyWhenWorkIsUnsaved)
{
    struct Case {
        const char* name;
        std::vector<ElementId> clicks;  // elements clicked before closing
        bool asks;
    };
    const Case cases[] = {
        {"start screen", {}, false},
        {"step 1", {StartUp}, true},
        {"step 4", {StartUp, NextUp, NextUp, NextUp}, true},
        {"step 6 after a cancelled save", {StartUp, NextUp, NextUp, NextUp, NextUp, NextUp, SaveUp}, true},
        {"back from step 6 to step 5 after a save attempt",
         {StartUp, NextUp, NextUp, NextUp, NextUp, NextUp, SaveUp, BackUp},
         true},
        {"back to the start screen", {StartUp, NextUp, BackUp, BackUp}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog per case, so each case's clicks start on the start screen.
        OpenDialog();
        for (ElementId id : c.clicks)
            Click(id);

        // The first close is refused, so the window stays visible exactly when the dialog asked.
        m_confirmations = 0;
        m_confirmAnswer = false;
        m_dialog->close();
        EXPECT_EQ(m_confirmations, c.asks ? 1 : 0);
        EXPECT_EQ(m_dialog->isVisible(), c.asks) << "a cancelled confirmation keeps the window";

        if (c.asks) {
            const Step step = m_dialog->CurrentStep();
            // A second close answered yes shuts the window and leaves the step as it was.
            m_confirmAnswer = true;
            m_dialog->close();
            EXPECT_FALSE(m_dialog->isVisible());
            EXPECT_EQ(m_dialog->CurrentStep(), step);
        }
    }
}

TEST_F(StepMachineTest, ExitElementClosesThroughTheCloseCommand)
{
    Click(StartUp);
    m_confirmAnswer = true;
    // Clicking Exit after Start leaves unsaved work, so the close asks once and is answered yes.
    Click(Exit);
    QTest::qWait(10);  // the close request is posted
    EXPECT_EQ(m_confirmations, 1);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(LogLines().back(), "Exit selected by user.");
}

TEST_F(StepMachineTest, OpenTipBoxSwallowsStepButtons)
{
    // Opening the tip marks it seen as well as open.
    Click(GiloIdea1);
    ASSERT_TRUE(m_dialog->TipBoxOpen());
    EXPECT_TRUE(m_dialog->TipSeen());
    // With the tip box open the Start click is swallowed, so the step stays Start.
    Click(StartUp);
    EXPECT_EQ(m_dialog->CurrentStep(), Step::Start);
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    // Nothing is logged for the swallowed click, so the tip's heading is still second from the
    // end.
    EXPECT_EQ(lines[lines.size() - 2], "Displaying Gilo Tip:");
}

// Space, the key his tip names, hides Gilo and brings him back; the start screen then stops
// asking the user to click him.
TEST_F(StepMachineTest, SpaceTogglesTheTipsSettingAndTheStartScreenSaysSo)
{
    const std::string withGilo = "Click on the Nimo for help when he waves with an idea balloon.";
    EXPECT_TRUE(m_dialog->TipsEnabled());
    QTest::keyClick(m_dialog.get(), Qt::Key_Left);
    EXPECT_TRUE(m_dialog->TipsEnabled()) << "Left names no tips";
    QTest::keyClick(m_dialog.get(), Qt::Key_Space);
    EXPECT_FALSE(m_dialog->TipsEnabled());
    // The setting is stored as "No" at once, not when the dialog closes.
    EXPECT_EQ(platform::GetProfileString("Gilo Tips", "Enabled", "?"), "No");
    m_dialog->Tick();
    // Assistant frames are walked by index from the first to the last, and every one must be
    // hidden.
    for (int id = screen::Index(screen::kFirstAssistantFrame); id <= screen::Index(screen::kLastAssistantFrame); ++id)
        EXPECT_FALSE(Screen().IsElementVisible(screen::IdAt(id)));
    EXPECT_EQ(Screen().StatusText(), "Click Start to begin. Space brings Gilo and his tips back.");

    QTest::keyClick(m_dialog.get(), Qt::Key_Space);
    EXPECT_TRUE(m_dialog->TipsEnabled());
    EXPECT_EQ(platform::GetProfileString("Gilo Tips", "Enabled", "?"), "Yes");
    m_dialog->Tick();
    EXPECT_EQ(Screen().StatusText(), withGilo);
}

TEST_F(StepMachineTest, ModifierAndMenuKeysLeaveTheTipsAlone)
{
    // On the original desktop these were system keys that never reached the window: Alt+F4
    // then Cancel must not hide the assistant.
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Alt", Qt::Key_Alt, Qt::NoModifier},     {"F10", Qt::Key_F10, Qt::NoModifier},
        {"Shift", Qt::Key_Shift, Qt::NoModifier}, {"Control", Qt::Key_Control, Qt::NoModifier},
        {"Menu", Qt::Key_Menu, Qt::NoModifier},   {"Alt+F4", Qt::Key_F4, Qt::AltModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // keyClick sends both press and release with the modifiers given.
        QTest::keyClick(m_dialog.get(), c.key, c.modifiers);
        EXPECT_TRUE(m_dialog->TipsEnabled());
        // "?" is the default given to GetProfileString, so the setting was never written.
        EXPECT_EQ(platform::GetProfileString("Gilo Tips", "Enabled", "?"), "?");
    }
}

TEST_F(StepMachineTest, OnlySpaceFlipsTheTipsInEveryStep)
{
    // In step order, as the wizard only goes forward here. Escape is answered "stay".
    struct Case {
        const char* name;
        Qt::Key key;
        Step step;
        bool toggles;
    };
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, Step::Style, false},
        {"F1", Qt::Key_F1, Step::Style, false},
        {"Up in step 1", Qt::Key_Up, Step::Style, false},
        {"Space in step 1", Qt::Key_Space, Step::Style, true},
        {"Left in step 2", Qt::Key_Left, Step::Picture, false},
        {"Left in step 3", Qt::Key_Left, Step::Crop, false},
        {"Right in step 3", Qt::Key_Right, Step::Crop, false},
        {"Up in step 3", Qt::Key_Up, Step::Crop, false},
        {"Down in step 3", Qt::Key_Down, Step::Crop, false},
        {"A in step 3", Qt::Key_A, Step::Crop, false},
        {"Space in step 3", Qt::Key_Space, Step::Crop, true},
        {"Escape in step 3", Qt::Key_Escape, Step::Crop, false},
        {"Left in step 4", Qt::Key_Left, Step::Frame, false},
        {"Right in step 4", Qt::Key_Right, Step::Frame, false},
        {"Down in step 4", Qt::Key_Down, Step::Frame, false},
        {"Space in step 4", Qt::Key_Space, Step::Frame, true},
    };
    // Tracks the expected setting across cases; XOR flips it only on cases that toggle.
    bool enabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoToStep(c.step);
        const std::string before = platform::GetProfileString("Gilo Tips", "Enabled", "?");
        QTest::keyClick(m_dialog.get(), c.key);
        enabled ^= c.toggles;
        EXPECT_EQ(m_dialog->TipsEnabled(), enabled);
        EXPECT_EQ(platform::GetProfileString("Gilo Tips", "Enabled", "?"),
                  c.toggles ? (enabled ? "Yes" : "No") : before);
        // No key here changes the step; Escape asks to exit and the refused confirmation keeps the
        // window and the step.
        EXPECT_EQ(m_dialog->CurrentStep(), c.step);
        EXPECT_TRUE(m_dialog->isVisible());
    }
}

TEST_F(StepMachineTest, ReleaseOfAKeyPressedInAnotherWindowLeavesTheTipsAlone)
{
    // Return closes a message box on its press; the release then arrives here.
    QTest::keyRelease(m_dialog.get(), Qt::Key_Space);
    EXPECT_TRUE(m_dialog->TipsEnabled());
    EXPECT_EQ(platform::GetProfileString("Gilo Tips", "Enabled", "?"), "?");
    QTest::keyClick(m_dialog.get(), Qt::Key_Space);
    EXPECT_FALSE(m_dialog->TipsEnabled());
    // Nor does it press the step's button.
    QTest::keyRelease(m_dialog.get(), Qt::Key_Return);
    EXPECT_EQ(m_dialog->CurrentStep(), Step::Start);
}

TEST_F(StepMachineTest, EnterPressesTheForwardButtonAndBackspaceBackWithoutTouchingTheTips)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Step expected;
    };
    // The cases share one dialog and run in order: Return goes from Start to Style, keypad Enter
    // to Picture, Backspace back to Style, five Returns to Save, and Backspace from Save to
    // Catalog.
    const Case cases[] = {
        {"Enter on the start screen", Qt::Key_Return, Qt::NoModifier, Step::Style},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, Step::Picture},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, Step::Style},
        {"Enter", Qt::Key_Return, Qt::NoModifier, Step::Picture},
        {"Enter", Qt::Key_Return, Qt::NoModifier, Step::Crop},
        {"Enter", Qt::Key_Return, Qt::NoModifier, Step::Frame},
        {"Enter", Qt::Key_Return, Qt::NoModifier, Step::Catalog},
        {"Enter", Qt::Key_Return, Qt::NoModifier, Step::Save},
        {"Backspace in step 6", Qt::Key_Backspace, Qt::NoModifier, Step::Catalog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClick(m_dialog.get(), c.key, c.modifiers);
        EXPECT_EQ(m_dialog->CurrentStep(), c.expected);
        EXPECT_TRUE(m_dialog->TipsEnabled());
        EXPECT_EQ(platform::GetProfileString("Gilo Tips", "Enabled", "?"), "?");
        // The button is up again after its press.
        EXPECT_FALSE(Screen().IsElementVisible(NextDown));
        EXPECT_FALSE(Screen().IsElementVisible(BackDown));
    }
}

TEST_F(StepMachineTest, EnterOnAnOpenTipBoxLeavesTheStep)
{
    Click(GiloIdea1);
    ASSERT_TRUE(m_dialog->TipBoxOpen());
    // With the tip box open, Return does not press the step's forward button.
    QTest::keyClick(m_dialog.get(), Qt::Key_Return);
    EXPECT_EQ(m_dialog->CurrentStep(), Step::Start);
}

TEST_F(StepMachineTest, FailedPictureLoadIsToldAndTheShownPictureStays)
{
    std::vector<platform::MessageRequest> messages;
    platform::SetMessageHandler([&](const platform::MessageRequest& request) {
        messages.push_back(request);
        // The dialog must be busy while the message is up, so it does not redraw behind it.
        EXPECT_TRUE(m_dialog->IsBusy());  // no redraw behind the message
        return platform::MessageResult::Ok;
    });
    QImage good(40, 30, QImage::Format_RGB32);
    good.fill(Qt::darkCyan);
    ASSERT_TRUE(good.save(Path("good.bmp"), "BMP"));
    QFile broken(Path("broken.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture at all");
    broken.close();
    QString choice;
    // choice is captured by reference and read when the runner is called, so changing it between
    // clicks picks the next file.
    m_dialog->SetPictureDialogRunner([&](picture::CFileBitmapDialog& dialog) {
        dialog.selectFile(choice);
        return true;
    });
    GoToStep(Step::Picture);

    choice = Path("good.bmp");
    Click(LoadPictureUp);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(m_dialog->WorkingPicture(), choice.toStdString());
    // The shown surface and its size are kept to prove that a failed load leaves the picture on
    // screen untouched.
    const platform::Surface* shown = Screen().Element(SelectArtPicture).surface.get();
    const screen::Size shownSize = Screen().ElementSize(SelectArtPicture);

    choice = Path("broken.bmp");
    Click(LoadPictureUp);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Could not load this picture.\n\nThe file is not a BMP, JPEG, PNG, WebP, TIFF, HEIC or AVIF picture.");
    EXPECT_EQ(messages[0].buttons, platform::MessageButtons::Ok);
    // The working picture still names the good file after the failed load.
    EXPECT_EQ(m_dialog->WorkingPicture(), Path("good.bmp").toStdString());
    EXPECT_EQ(Screen().Element(SelectArtPicture).surface.get(), shown);
    EXPECT_EQ(Screen().ElementSize(SelectArtPicture).width, shownSize.width);
    EXPECT_EQ(Screen().ElementSize(SelectArtPicture).height, shownSize.height);
    EXPECT_FALSE(m_dialog->IsBusy());
    const std::vector<std::string> lines = LogLines();
    // The last two log lines are the load heading and the path that failed.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"Load Bitmap Image:", choice.toStdString()}));
    platform::SetMessageHandler({});
}

// A picture over the limit: the message names the limit and what to do about it.
TEST_F(StepMachineTest, ATooLargePictureNamesTheLimitAndWhatToDo)
{
    std::vector<std::string> messages;
    platform::SetMessageHandler([&](const platform::MessageRequest& request) {
        messages.push_back(request.text);
        return platform::MessageResult::Ok;
    });
    // A bitmap header claiming 12000 by 9000 pixels of 24 bits, without the pixels.
    QByteArray header(54, '\0');
    // Writes the four bytes of value low byte first, as the bitmap format stores its numbers.
    auto put32 = [&](int at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char(value >> (8 * i));
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54);      // file size
    put32(10, 54);     // pixels start
    put32(14, 40);     // information header size
    put32(18, 12000);  // width
    put32(22, 9000);   // height
    header[26] = 1;    // planes
    header[28] = 24;   // bits per pixel
    // The file holds only these 54 bytes; 12000 by 9000 is 108,000,000 pixels, or 108 megapixels,
    // claimed by the header alone.
    QFile file(Path("huge.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(header);
    file.close();
    m_dialog->SetPictureDialogRunner([&](picture::CFileBitmapDialog& dialog) {
        dialog.selectFile(Path("huge.bmp"));
        return true;
    });
    GoToStep(Step::Picture);
    Click(LoadPictureUp);
    ASSERT_EQ(messages.size(), 1u);
    // Only the words are checked, not the limit's number.
    EXPECT_NE(messages[0].find("megapixels"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("Make it smaller in a picture editor"), std::string::npos) << messages[0];
    platform::SetMessageHandler({});
}

// Pictures dropped on the window or pasted: loaded as the Load button loads a chosen file.
class PictureDropTest : public StepMachineTest {
protected:
    void SetUp() override
    {
        StepMachineTest::SetUp();
        // Keeps every message's text and answers Ok, so loads and drops never wait on a box.
        platform::SetMessageHandler([this](const platform::MessageRequest& request) {
            m_messages.push_back(request.text);
            return platform::MessageResult::Ok;
        });
        // The photos folder holds a bitmap, a PNG and a text file that is no picture; text's file
        // is closed when it goes out of scope.
        QDir(m_dir.path()).mkpath("photos");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(Path("photos/first.bmp"), "BMP"));
        ASSERT_TRUE(image.save(Path("photos/second.png"), "PNG"));
        QFile text(Path("photos/notes.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture at all");
    }

    void TearDown() override
    {
        platform::SetMessageHandler({});
        StepMachineTest::TearDown();
    }

    void Drop(const QStringList& files)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls.push_back(QUrl::fromLocalFile(Path(file)));
        data.setUrls(urls);
        Drop(data);
    }

    void Drop(const QMimeData& data)
    {
        // Qt hands the drop only to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_dialog.get(), &enter);
        // The drop lands at the same point as the entry the dialog accepted.
        QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_dialog.get(), &drop);
    }

    std::vector<std::string> m_messages;
};

TEST_F(PictureDropTest, ADroppedFileLoadsInStepsOneToThreeAndTheStyleStepMovesOnFirst)
{
    GoToStep(Step::Style);
    // A drop on the style step first moves to Picture, then loads the file and remembers its
    // folder.
    Drop({"photos/first.bmp"});
    EXPECT_EQ(m_dialog->CurrentStep(), Step::Picture);
    EXPECT_EQ(m_dialog->WorkingPicture(), Path("photos/first.bmp").toStdString());
    EXPECT_EQ(m_dialog->LastPictureFolder(), Path("photos").toStdString());

    GoToStep(Step::Crop);
    // On the crop step the dropped PNG is loaded and the working picture becomes PCStemp.bmp in
    // the test folder, not the PNG's path.
    Drop({"photos/second.png"});
    EXPECT_EQ(m_dialog->CurrentStep(), Step::Crop);
    EXPECT_EQ(m_dialog->WorkingPicture(), Path("PCStemp.bmp").toStdString());
    EXPECT_TRUE(QFile::exists(Path("PCStemp.bmp")));
    EXPECT_TRUE(m_messages.empty());

    GoToStep(Step::Frame);  // takes no pictures
    Drop({"photos/first.bmp"});
    EXPECT_EQ(m_dialog->WorkingPicture(), Path("PCStemp.bmp").toStdString());
    EXPECT_TRUE(m_messages.empty());
}

// A file that is no picture gets the load's words; what is no file at all says so and names
// no file's problem.
TEST_F(PictureDropTest, ADropThatIsNoPictureSaysWhatItWas)
{
    QMimeData notes;
    notes.setUrls({QUrl::fromLocalFile(Path("photos/notes.txt"))});
    QMimeData text;
    text.setText("just some words");
    QMimeData web;
    // A URL that is not a local file is told apart from a file that fails to load.
    web.setUrls({QUrl("https://example.org/picture.jpg")});
    struct Case {
        const char* name;
        const QMimeData* data;
        const char* start;
    };
    const Case cases[] = {
        {"a file that is no picture", &notes, "Could not load this picture.\n\nThe file is not a "},
        {"text", &text, "What you dropped is text, not a picture or a picture file."},
        {"a web address", &web, "What you dropped is a web address, not a picture file on this computer."},
    };
    GoToStep(Step::Picture);
    const std::string before = m_dialog->WorkingPicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        Drop(*c.data);
        ASSERT_EQ(m_messages.size(), 1u);
        // Only the start of each message is checked, so the load's reason may follow.
        EXPECT_EQ(m_messages[0].rfind(c.start, 0), 0u) << m_messages[0];
        // No failed drop changes the working picture or the step.
        EXPECT_EQ(m_dialog->WorkingPicture(), before);
        EXPECT_EQ(m_dialog->CurrentStep(), Step::Picture);
    }
}

TEST_F(PictureDropTest, CtrlVPastesTheClipboardPictureInStepsTwoAndThreeAndNeverFlipsTheTips)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    QGuiApplication::clipboard()->setImage(image);

    GoToStep(Step::Style);  // no paste here
    QTest::keyClick(m_dialog.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_dialog->CurrentStep(), Step::Style);
    EXPECT_NE(m_dialog->WorkingPicture(), Path("PCStemp.bmp").toStdString());

    GoToStep(Step::Picture);
    QTest::keyClick(m_dialog.get(), Qt::Key_V, Qt::ControlModifier);
    // The pasted image is written to PCStemp.bmp at its own size and colour, and Ctrl+V does not
    // flip the tips.
    EXPECT_EQ(m_dialog->WorkingPicture(), Path("PCStemp.bmp").toStdString());
    EXPECT_EQ(QImage(Path("PCStemp.bmp")).size(), QSize(64, 48));
    EXPECT_EQ(QImage(Path("PCStemp.bmp")).pixelColor(10, 10), QColor(Qt::darkMagenta));
    EXPECT_TRUE(m_dialog->TipsEnabled());
    EXPECT_EQ(platform::GetProfileString("Gilo Tips", "Enabled", "?"), "?");

    // Text on the clipboard gets its own message on the crop step, and the step and tips stay as
    // they were.
    QGuiApplication::clipboard()->setText("no picture");
    GoToStep(Step::Crop);
    QTest::keyClick(m_dialog.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0],
              "What you pasted is text, not a picture or a picture file.\n\nCopy a picture, or a picture file in "
              "the file manager, and paste again; or click Load Picture.");
    EXPECT_EQ(m_dialog->CurrentStep(), Step::Crop);
    EXPECT_TRUE(m_dialog->TipsEnabled());
}

TEST_F(PictureDropTest, TheFileDialogStartsInTheLastFolderElseThePicturesFolderNeverTheProgramFolder)
{
    QDir(m_dir.path()).mkpath("Pics");
    // Names Pics as the desktop's Pictures folder, which the dialog uses when it has no last
    // folder.
    QFile dirs(Path("config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_PICTURES_DIR=\"" + Path("Pics").toUtf8() + "\"\n");
    dirs.close();
    QString started;
    m_dialog->SetPictureDialogRunner([&](picture::CFileBitmapDialog& dialog) {
        started = dialog.directory().absolutePath();
        // Returning false cancels the dialog, so the runner only records where it started.
        return false;
    });
    GoToStep(Step::Picture);
    Click(LoadPictureUp);
    EXPECT_EQ(started, Path("Pics"));

    // The drop loads the photo and makes photos the last folder.
    Drop({"photos/first.bmp"});
    Click(LoadPictureUp);
    EXPECT_EQ(started, Path("photos"));

    ASSERT_TRUE(QDir(Path("photos")).removeRecursively());  // gone since
    // With the last folder deleted, the dialog falls back to the Pictures folder again.
    Click(LoadPictureUp);
    EXPECT_EQ(started, Path("Pics"));
}

TEST_F(StepMachineTest, HelpWithoutADesktopHandlerOpensOurReadmeWindow)
{
    // No readme and no browser here: the desktop cannot open it, our window says what is missing.
    QTest::keyClick(m_dialog.get(), Qt::Key_F1);
    QTest::keyClick(m_dialog.get(), Qt::Key_F1);
    const QList<app::ReadmeWindow*> windows = m_dialog->findChildren<app::ReadmeWindow*>();
    ASSERT_EQ(windows.size(), 1);  // the second F1 raises the same window
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_TRUE(windows[0]->Browser()->toPlainText().contains("readme.html is missing"));
}

TEST_F(StepMachineTest, HelpOpensTheProgramFoldersReadmeWhateverFolderIsCurrent)
{
    std::vector<std::string> opened;
    // Records each document handed to the desktop and reports it opened, so no real program
    // starts.
    platform::SetShellHandler([&](const std::string& document) {
        opened.push_back(document);
        return true;
    });
    // The readme path must come from the program folder, not from whatever folder is current.
    QDir::setCurrent(QDir::tempPath());
    QTest::keyClick(m_dialog.get(), Qt::Key_F1);
    platform::SetShellHandler({});
    // The shell handler is cleared before checking, so a failed check does not leave it set for
    // later tests.
    EXPECT_EQ(opened, std::vector<std::string>{m_dialog->ProgramFolder() + "/readme.html"});
}

TEST_F(StepMachineTest, ReadmeWindowShowsTheReadmeAsRichTextInTheDialogColours)
{
    QFile readme(Path("help.html"));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.write("<html><body><h1>Pictoria</h1><p>Six <b>easy</b> steps.</p></body></html>");
    readme.close();
    // ShowReadmeWindow returns the window it shows, here for a readme at a chosen path.
    app::ReadmeWindow& window = app::ShowReadmeWindow(m_dialog.get(), Path("help.html").toStdString());
    // The HTML is rendered, so its tags are gone and the heading and paragraph become two lines of
    // plain text.
    EXPECT_EQ(window.Browser()->toPlainText(), "Pictoria\nSix easy steps.");
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0, 80, 143));
    EXPECT_EQ(window.Browser()->palette().color(QPalette::Base), QColor(0, 80, 143));
    EXPECT_EQ(window.Browser()->palette().color(QPalette::Text), QColor(Qt::white));
    // Not modal, so the wizard stays usable beside the readme.
    EXPECT_FALSE(window.isModal());
}

TEST_F(StepMachineTest, HeldInputIsForgottenWhenTheWindowLosesTheFocus)
{
    // Released while another window had the input, the Up arrow would stay held and every
    // click would advance a step.
    QTest::keyPress(m_dialog.get(), Qt::Key_Up);
    // Both the key and the button are pressed and not released before focus goes.
    QTest::mousePress(m_dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 100));
    ASSERT_TRUE(m_dialog->Input().IsKeyDown(Qt::Key_Up));
    ASSERT_TRUE(m_dialog->Input().leftButtonDown);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // Losing focus clears every held key and button in the dialog's input.
    QCoreApplication::sendEvent(m_dialog.get(), &focusOut);
    EXPECT_FALSE(m_dialog->Input().IsKeyDown(Qt::Key_Up));
    EXPECT_FALSE(m_dialog->Input().leftButtonDown);
    // With Up no longer held, a plain click leaves the step on Start.
    ClickAt(600, 100);
    EXPECT_EQ(m_dialog->CurrentStep(), Step::Start);
}

TEST_F(StepMachineTest, LeavingTheWindowTakesTheCursorOffEveryElement)
{
    const screen::ScreenElement& exit = Screen().Element(Exit);
    // Hovering lights the Exit element on the next tick.
    QTest::mouseMove(m_dialog.get(), QPoint(exit.x + exit.width / 2, exit.y + exit.height / 2));
    m_dialog->Tick();
    ASSERT_TRUE(Screen().IsElementVisible(ExitLit));
    QEvent leave(QEvent::Leave);
    // Leaving the window must put the plain Exit back and leave no element under the cursor.
    QCoreApplication::sendEvent(m_dialog.get(), &leave);
    m_dialog->Tick();
    EXPECT_FALSE(Screen().IsElementVisible(ExitLit));
    EXPECT_TRUE(Screen().IsElementVisible(Exit));
    EXPECT_FALSE(Screen().HitElement(Exit));
}

TEST_F(StepMachineTest, FirstTickPresentsABlackFrameBeforeTheArtwork)
{
    // The fixture's dialog is destroyed so that only this one is shown, with its watcher attached
    // before its first tick.
    m_dialog.reset();
    CEaselwrightDlg dialog(app::ProgramFolderAt(QDir::currentPath().toStdString()));
    std::vector<bool> black;
    dialog.Display().WatchPresents([&](const platform::Surface& frame) {
        bool all = true;
        // A frame counts as black only if every pixel is 0.
        for (int y = 0; y < frame.Height() && all; ++y)
            for (int x = 0; x < frame.Width() && all; ++x)
                all = frame.At(x, y) == 0;
        black.push_back(all);
    });
    dialog.show();
    dialog.Tick();
    ASSERT_GE(black.size(), 2u);
    // The first presented frame is all black and the last is not, so the artwork follows a black
    // frame.
    EXPECT_TRUE(black.front()) << "the status text came before the artwork";
    EXPECT_FALSE(black.back());
}

TEST_F(StepMachineTest, OpeningReadsSettingsAndSetsCatalogDefaults)
{
    platform::WriteProfileString("Gilo Tips", "Enabled", "yes");  // only the exact "Yes" enables
    // The stored picture folder becomes the dialog's last picture folder.
    platform::WriteProfileString("Art", "SourcePath", "/pictures");
    CEaselwrightDlg dialog(app::ProgramFolderAt(QDir::currentPath().toStdString()));
    EXPECT_FALSE(dialog.TipsEnabled());
    EXPECT_EQ(dialog.LastPictureFolder(), "/pictures");
    // A new design starts with these catalog defaults.
    EXPECT_EQ(dialog.Wizard().design.catalog.price, 125);
    EXPECT_EQ(dialog.Wizard().design.catalog.title, "A fine User Created Painting");
    EXPECT_EQ(dialog.Wizard().design.catalog.description, "Dress up the walls with this fine User Created painting.");
    // A freshly made dialog already reports NothingUnsaved as false.
    EXPECT_FALSE(dialog.NothingUnsaved());
}

}  // namespace
