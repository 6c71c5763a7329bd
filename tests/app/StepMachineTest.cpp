#include "AppTestSupport.h"

#include "app/CEaselwrightDlg.h"
#include "app/WizardState.h"
#include "foundation/RunLog.h"
#include "platform/settings/Settings.h"
#include "screen/ScreenElements.h"

#include <QTest>

#include <memory>

namespace {

class StepMachineTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        foundation::SetStartFolder(m_dir.path().toStdString());
        foundation::StartLog("Log Started");
        CEaselwrightDlg::SetExitConfirmation([this](QWidget*) {
            ++m_confirmations;
            return m_confirmAnswer;
        });
        m_dialog = std::make_unique<CEaselwrightDlg>();
        m_dialog->show();
        m_dialog->Tick();   // the first tick lays out the screen
    }

    void TearDown() override
    {
        m_dialog.reset();
        CEaselwrightDlg::SetExitConfirmation({});
        ProgramFolderTest::TearDown();
    }

    void ClickAt(int x, int y) { QTest::mouseClick(m_dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }

    // A click inside the element's layout rectangle.
    void Click(int id)
    {
        const screen::ScreenElement& e = screen::Element(id);
        ClickAt(e.x + e.width / 2, e.y + e.height / 2);
    }

    void GoToStep(int step)
    {
        while (m_dialog->CurrentStep() < step)
            Click(6);
        ASSERT_EQ(m_dialog->CurrentStep(), step);
    }

    std::unique_ptr<CEaselwrightDlg> m_dialog;
    int m_confirmations = 0;
    bool m_confirmAnswer = false;
};

TEST_F(StepMachineTest, SharedRectanglesActByStep)
{
    // Start, Next and Save share one rectangle; About and Back share another.
    Click(6);
    EXPECT_EQ(m_dialog->CurrentStep(), 1) << "Start in step 0";
    for (int step = 1; step <= 5; ++step) {
        Click(4);
        EXPECT_EQ(m_dialog->CurrentStep(), step + 1) << "Next in step " << step;
    }
    Click(6);
    EXPECT_EQ(m_dialog->CurrentStep(), 6) << "Save in step 6 keeps the step when nothing was saved";
    EXPECT_TRUE(m_dialog->NothingUnsaved());

    for (int step = 6; step >= 1; --step) {
        Click(2);
        EXPECT_EQ(m_dialog->CurrentStep(), step - 1) << "Back in step " << step;
    }
    Click(8);
    EXPECT_EQ(m_dialog->CurrentStep(), 0) << "About in step 0";

    const std::vector<std::string> expected = {
        "Log Started",
        "Step changed to Step 1: Select Painting Style",
        "Step changed to Step 2: Select Art",
        "Step changed to Step 3: Resize Art",
        "Step changed to Step 4: Select Frame",
        "Step changed to Step 5: Set Catalog Info",
        "Step changed to Step 6: Save Painting",
        "Step changed to Step 5: Set Catalog Info",
        "Step changed to Step 4: Select Frame",
        "Step changed to Step 3: Resize Art",
        "Step changed to Step 2: Select Art",
        "Step changed to Step 1: Select Painting Style",
        "Step changed to Step 0: Start",
    };
    EXPECT_EQ(LogLines(), expected);
}

TEST_F(StepMachineTest, StatusTextAndElementsFollowTheStep)
{
    struct Case {
        int step;
        const char* title;
        std::vector<int> shown;
        std::vector<int> hidden;
    };
    const Case cases[] = {
        {0, "Click on the Nimo for help when he waves with an idea balloon.", {4, 2, 46}, {6, 8, 47}},
        {1, "Step 1 of 6: Choose a picture type.", {6, 8, 13, 15, 40, 47}, {4, 2, 46}},
        {2, "Step 2 of 6: Select a graphic.", {6, 8, 10, 11, 17, 47}, {13, 15, 40}},
        {3, "Step 3 of 6: Resize the art", {6, 8, 19, 20, 21, 22, 24, 26, 28, 48}, {10, 11, 17, 47}},
        {4, "Step 4 of 6: Select Frame", {6, 8, 10, 34, 36, 20, 48}, {19, 21, 22, 24, 26, 28, 29}},
        {5, "Step 5 of 6: Set Catalog Information.", {6, 8, 10, 30, 49}, {34, 36, 20, 48}},
        {6, "Step 6 of 6: Save the painting.", {32, 8, 49}, {6, 10, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        GoToStep(c.step);
        m_dialog->Tick();
        EXPECT_EQ(screen::StatusText(), c.title);
        for (int id : c.shown)
            EXPECT_TRUE(screen::IsElementVisible(id)) << "element " << id;
        for (int id : c.hidden)
            EXPECT_FALSE(screen::IsElementVisible(id)) << "element " << id;
    }
}

TEST_F(StepMachineTest, HeldUpArrowAdvancesFromAnyClick)
{
    QTest::keyPress(m_dialog.get(), Qt::Key_Up);
    for (int step = 1; step <= 6; ++step) {
        ClickAt(600, 100);
        EXPECT_EQ(m_dialog->CurrentStep(), step);
    }
    ClickAt(600, 100);
    EXPECT_EQ(m_dialog->CurrentStep(), 6) << "in step 6 the shortcut saves";
    EXPECT_TRUE(m_dialog->NothingUnsaved());
    QTest::keyRelease(m_dialog.get(), Qt::Key_Up);
}

TEST_F(StepMachineTest, ClosingAsksExactlyWhenWorkIsUnsaved)
{
    struct Case {
        const char* name;
        std::vector<int> clicks;   // element ids clicked before closing
        bool asks;
    };
    const Case cases[] = {
        {"start screen", {}, false},
        {"step 1", {4}, true},
        {"step 4", {4, 6, 6, 6}, true},
        {"step 6 after a save attempt", {4, 6, 6, 6, 6, 6, 32}, false},
        {"back from step 6 to step 5 after a save attempt", {4, 6, 6, 6, 6, 6, 32, 8}, true},
        {"back to the start screen", {4, 6, 8, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog = std::make_unique<CEaselwrightDlg>();
        m_dialog->show();
        m_dialog->Tick();
        for (int id : c.clicks)
            Click(id);

        m_confirmations = 0;
        m_confirmAnswer = false;
        m_dialog->close();
        EXPECT_EQ(m_confirmations, c.asks ? 1 : 0);
        EXPECT_EQ(m_dialog->isVisible(), c.asks) << "a cancelled confirmation keeps the window";

        if (c.asks) {
            const int step = m_dialog->CurrentStep();
            m_confirmAnswer = true;
            m_dialog->close();
            EXPECT_FALSE(m_dialog->isVisible());
            EXPECT_EQ(m_dialog->CurrentStep(), step);
        }
    }
}

TEST_F(StepMachineTest, ExitElementClosesThroughTheCloseCommand)
{
    Click(4);
    m_confirmAnswer = true;
    Click(0);
    QTest::qWait(10);   // the close request is posted
    EXPECT_EQ(m_confirmations, 1);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(LogLines().back(), "Exit selected by user.");
}

TEST_F(StepMachineTest, OpenTipBoxSwallowsStepButtons)
{
    Click(50);   // the assistant
    ASSERT_TRUE(m_dialog->TipBoxOpen());
    EXPECT_TRUE(m_dialog->TipSeen());
    Click(4);
    EXPECT_EQ(m_dialog->CurrentStep(), 0);
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Displaying Gilo Tip:");
}

TEST_F(StepMachineTest, EveryKeyReleaseTogglesTheTipsSetting)
{
    EXPECT_TRUE(m_dialog->TipsEnabled());
    QTest::keyClick(m_dialog.get(), Qt::Key_Left);
    EXPECT_FALSE(m_dialog->TipsEnabled());
    EXPECT_EQ(platform::GetProfileString("Gilo Tips", "Enabled", "?"), "No");
    m_dialog->Tick();
    for (int id = 50; id <= 61; ++id)
        EXPECT_FALSE(screen::IsElementVisible(id));

    QTest::keyClick(m_dialog.get(), Qt::Key_Left);
    EXPECT_TRUE(m_dialog->TipsEnabled());
    EXPECT_EQ(platform::GetProfileString("Gilo Tips", "Enabled", "?"), "Yes");
}

TEST_F(StepMachineTest, OpeningReadsSettingsAndSetsCatalogDefaults)
{
    platform::WriteProfileString("Gilo Tips", "Enabled", "yes");   // only the exact "Yes" enables
    platform::WriteProfileString("Art", "SourcePath", "/pictures");
    platform::WriteMachineValue("Software\\Torva\\The Nimos", "NIMOS_DATA", "/games/nimos");
    CEaselwrightDlg dialog;
    EXPECT_FALSE(dialog.TipsEnabled());
    EXPECT_EQ(dialog.LastPictureFolder(), "/pictures");
    EXPECT_TRUE(dialog.GameFolderFound());
    EXPECT_EQ(dialog.GameFolder(), "/games/nimos");
    EXPECT_EQ(app::Wizard().catalog.price, 125);
    EXPECT_EQ(app::Wizard().catalog.title, "A fine User Created Painting");
    EXPECT_EQ(app::Wizard().catalog.description, "Dress up the walls with this fine User Created painting.");
    EXPECT_FALSE(dialog.NothingUnsaved());
}

}  // namespace
