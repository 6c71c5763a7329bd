// The main window's small windows and sounds: the catalog dialog, the about box, the exit
// confirmation, the assistant's tip box and the "Finished" sound.
#include "AppTestSupport.h"

#include "app/AssistantTips.h"
#include "app/CAboutDlg.h"
#include "app/CCatalogDlg.h"
#include "app/CEaselwrightDlg.h"
#include "app/CQuitProgram.h"
#include "foundation/RunLog.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MessageBox.h"
#include "screen/Screen.h"
#include "sound/PlaySound.h"

#include <QDir>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>

#include <functional>
#include <memory>

namespace {

using enum screen::ElementId;
using screen::ElementId;

// Each test gets a fresh window shown at its first screen, with the log started and every sound
// name recorded. Dialogs go through a runner that a test installs with Answer. The runner checks,
// counts and answers each dialog in place of the user, so the window's own code after the dialog
// still runs.
class MainWindowDialogsTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        foundation::SetStartFolder(m_dir.path().toStdString());
        foundation::StartLog("Log Started");
        // Only the sound's name is kept and the play mode is dropped. The About test compares the
        // whole list since SetUp, so any extra sound the window makes fails it.
        sound::SetSoundListener([this](const std::string& name, sound::PlayMode) { m_sounds.push_back(name); });
        Open();
    }

    void Open()
    {
        // The old window goes first, so two windows never share the settings or the log. Tips are
        // switched on in the settings before the window is built, which is why every test starts
        // with TipsEnabled() true.
        m_dialog.reset();
        platform::WriteProfileString("Gilo Tips", "Enabled", "Yes");
        m_dialog = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(QDir::currentPath().toStdString()));
        m_dialog->show();
        // One Tick after show; every test looks up and clicks screen elements only after it.
        m_dialog->Tick();
    }

    void TearDown() override
    {
        // The window is released before the handlers are cleared. The sound listener captures this
        // fixture, and message handlers in the tests capture locals by reference, so neither may
        // outlive the test.
        m_dialog.reset();
        platform::SetMessageHandler({});
        sound::SetSoundListener({});
        ProgramFolderTest::TearDown();
    }

    // Clicks the centre of the element's rectangle in window coordinates, with integer halves: an
    // element at x 100 with width 41 is clicked at x 120.
    void Click(ElementId id)
    {
        const screen::ScreenElement& e = m_dialog->Screen().Element(id);
        QTest::mouseClick(m_dialog.get(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(e.x + e.width / 2, e.y + e.height / 2));
    }

    // Relies on each NextUp click moving the step forward by at least one. A window already past
    // `step` is caught by the ASSERT_EQ, not by the loop.
    void GoToStep(app::Step step)
    {
        while (m_dialog->CurrentStep() < step)
            Click(NextUp);
        ASSERT_EQ(m_dialog->CurrentStep(), step);
    }

    // The next dialogs the window runs must be of type T; `answer` plays the user's part.
    template <typename T> void Answer(std::function<void(QWidget&)> answer)
    {
        // Type mismatches are only EXPECTed, so the answer still runs. m_busyWhileShown keeps
        // IsBusy() as it was while the last dialog was up. The dialog is shown so its buttons take
        // clicks, and its result() is what the window acts on.
        m_dialog->SetDialogRunner([this, answer](QDialog& dialog) {
            EXPECT_NE(qobject_cast<T*>(&dialog), nullptr);
            m_busyWhileShown = m_dialog->IsBusy();
            ++m_shown;
            dialog.show();
            answer(dialog);
            return dialog.result();
        });
    }

    static void ClickButton(QWidget& dialog, const char* id)
    {
        // Buttons are found by object name; in these dialogs "1" accepts and "2" cancels, as the
        // tests below show. The ASSERT ends only this helper, not the test.
        auto* button = dialog.findChild<QPushButton*>(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::vector<std::string> LogTail(size_t count)
    {
        const std::vector<std::string> lines = LogLines();
        return {lines.end() - std::min(count, lines.size()), lines.end()};
    }

    std::unique_ptr<CEaselwrightDlg> m_dialog;
    std::vector<std::string> m_sounds;
    // Written only inside the runner, so it reflects the most recent dialog.
    bool m_busyWhileShown = false;
    // How many dialogs the runner has run since SetUp.
    int m_shown = 0;
};

TEST_F(MainWindowDialogsTest, CatalogInfoTakesTheDialogsValuesOnOk)
{
    GoToStep(app::Step::Catalog);
    Answer<CCatalogDlg>([](QWidget& dialog) {
        // "1035" is the price field and "1036" the title field. 40 characters are typed into the
        // title, and the window keeps 39 of them.
        dialog.findChild<QLineEdit*>("1035")->setText("300");
        dialog.findChild<QLineEdit*>("1036")->setText(QString(40, 'T'));
        ClickButton(dialog, "1");
    });
    Click(CatalogUp);
    EXPECT_EQ(m_shown, 1);
    EXPECT_TRUE(m_busyWhileShown);
    EXPECT_FALSE(m_dialog->IsBusy());
    const painting::Catalog& catalog = m_dialog->Wizard().design.catalog;
    EXPECT_EQ(catalog.price, 300);
    EXPECT_EQ(catalog.title, std::string(39, 'T'));
    EXPECT_EQ(catalog.description, "Dress up the walls with this fine User Created painting.");
    EXPECT_FALSE(m_dialog->Screen().IsElementVisible(CatalogDown));

    // The second round changes the price and then cancels. Cancel asks before throwing the edit
    // away; the handler answers Yes and records the question.
    std::vector<std::string> questions;
    platform::SetMessageHandler([&](const platform::MessageRequest& request) {
        questions.push_back(request.text);
        return platform::MessageResult::Yes;
    });
    Answer<CCatalogDlg>([](QWidget& dialog) {
        dialog.findChild<QLineEdit*>("1035")->setText("5");
        ClickButton(dialog, "2");
    });
    Click(CatalogUp);
    EXPECT_EQ(questions, std::vector<std::string>{"Discard your changes to the catalog information?"});
    EXPECT_EQ(catalog.price, 300) << "Cancel changes nothing";
    // The log's last two lines show the selection and then the cancel; nothing about a change is
    // logged after them.
    EXPECT_EQ(LogTail(2),
              (std::vector<std::string>{"Selecting Catalog Information.",
                                        "Changing Catalog Information cancelled by the user."}));
    EXPECT_FALSE(m_dialog->IsBusy());
}

// A title the game cannot store is refused in the dialog; it never reaches the painting as "?".
TEST_F(MainWindowDialogsTest, CatalogInfoNeverStoresACharacterTheGameLacks)
{
    GoToStep(app::Step::Catalog);
    std::vector<std::string> messages;
    platform::SetMessageHandler([&](const platform::MessageRequest& request) {
        messages.push_back(request.text);
        return platform::MessageResult::Ok;
    });
    bool stayedOpen = false;
    Answer<CCatalogDlg>([&](QWidget& dialog) {
        auto* title = dialog.findChild<QLineEdit*>("1036");
        title->setText(QString::fromUtf8("Caf\u00e9 \u65e5\u672c"));
        ClickButton(dialog, "1");
        // Read right after the first OK: a refused title leaves the dialog showing, and the
        // second, storable title then closes it.
        stayedOpen = dialog.isVisible();
        title->setText(QString::fromUtf8("Caf\u00e9 Nippon"));
        ClickButton(dialog, "1");
    });
    Click(CatalogUp);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.size(), 1u);
    // The one message names the first refused character together with its code point.
    EXPECT_NE(messages[0].find("\u65e5 (U+65E5)"), std::string::npos) << messages[0];
    // The stored title holds é as the single byte 0xE9, not as UTF-8.
    EXPECT_EQ(m_dialog->Wizard().design.catalog.title, "Caf\xe9 Nippon");
}

TEST_F(MainWindowDialogsTest, AboutOpensFromTheStartScreen)
{
    Answer<CAboutDlg>([](QWidget& dialog) { ClickButton(dialog, "1"); });
    Click(AboutUp);
    EXPECT_EQ(m_shown, 1);
    EXPECT_TRUE(m_busyWhileShown);
    EXPECT_FALSE(m_dialog->IsBusy());
    EXPECT_TRUE(m_dialog->Screen().IsElementVisible(AboutUp));
    // The whole list since SetUp, in order, so the window made exactly these two sounds.
    EXPECT_EQ(m_sounds, (std::vector<std::string>{"Finished", "Click"}));
}

TEST_F(MainWindowDialogsTest, ExitConfirmationCancelKeepsTheWindowAsItWas)
{
    GoToStep(app::Step::Crop);
    // Closing the window asks first. Answer "2" cancels: the window stays visible on the same
    // step. The second close is answered "1" and hides it.
    Answer<CQuitProgram>([](QWidget& dialog) { ClickButton(dialog, "2"); });
    m_dialog->close();
    EXPECT_EQ(m_shown, 1);
    EXPECT_TRUE(m_busyWhileShown);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->CurrentStep(), app::Step::Crop);

    Answer<CQuitProgram>([](QWidget& dialog) { ClickButton(dialog, "1"); });
    m_dialog->close();
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(MainWindowDialogsTest, TipBoxSitsInThePictureAreaAndOpensOncePerStep)
{
    Click(GiloIdea1);
    ASSERT_TRUE(m_dialog->TipBoxOpen());
    const screen::ScreenElement& box = m_dialog->Screen().Element(TipBox);
    const screen::ScreenElement& ok = m_dialog->Screen().Element(TipBoxOk);
    // Screen positions of the tip box and its OK button on the first screen.
    EXPECT_EQ(std::pair(box.x, box.y), std::pair(141, 116));
    EXPECT_EQ(std::pair(ok.x, ok.y), std::pair(296, 266));

    Click(TipBoxOk);
    ASSERT_FALSE(m_dialog->TipBoxOpen());
    // A second click in the same step neither opens the box nor adds a log line.
    const size_t lines = LogLines().size();
    Click(GiloIdea1);
    EXPECT_FALSE(m_dialog->TipBoxOpen()) << "not again in the same step";
    EXPECT_EQ(LogLines().size(), lines);

    // StartUp moves to another step, which allows one more tip.
    Click(StartUp);
    Click(GiloIdea1);
    EXPECT_TRUE(m_dialog->TipBoxOpen()) << "a new step, a new tip";
}

// Every step's tip, with the sentence on bringing Gilo back, fits the box's text area: a line
// past it would be cut in half.
TEST_F(MainWindowDialogsTest, EveryTipFitsTheTipBox)
{
    const QFont font = screen::CreateInterfaceFont();
    // Rounded up, so a fractional line height is counted as a whole pixel. With lines of 15 pixels
    // and an area 100 high, 6 lines (90) fit and 7 (105) fail.
    const int lineHeight = qCeil(QFontMetricsF(font).height());
    const screen::Rect area = app::kTipTextRect;
    for (int index = 0; index < app::kStepCount; ++index) {
        SCOPED_TRACE(testing::Message() << "step " << index);
        // A fresh window each round, since GoToStep only moves forward and each step gives its tip
        // once per window.
        Open();
        GoToStep(static_cast<app::Step>(index));
        Click(GiloIdea1);
        ASSERT_TRUE(m_dialog->TipBoxOpen());
        const std::vector<std::string> logged = LogLines();
        ASSERT_GE(logged.size(), 2u);
        // The tip's text is read back from the log line after "Displaying Gilo Tip:". TipBoxText
        // then builds the text the box draws from it.
        ASSERT_EQ(logged[logged.size() - 2], "Displaying Gilo Tip:");
        const std::string& tip = logged.back();

        QTextLayout layout(QString::fromLatin1(app::TipBoxText(tip)), font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        // The ++lines in the increment runs only after a valid line, so `lines` counts the lines
        // laid out; each line gets the full width of the text area.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines)
            line.setLineWidth(area.right - area.left);
        layout.endLayout();
        EXPECT_LE(lines * lineHeight, area.bottom - area.top) << lines << " lines of " << lineHeight << " pixels";
    }
}

TEST_F(MainWindowDialogsTest, FinishedPlaysWithTheLastTipOnlyWhenTipsAreOn)
{
    const struct {
        app::Step step;
        bool tipsOn;
        bool finished;
    } cases[] = {{app::Step::Catalog, true, false}, {app::Step::Save, true, true}, {app::Step::Save, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << app::StepIndex(c.step) << (c.tipsOn ? ", tips on" : ", tips off"));
        Open();
        if (!c.tipsOn)
            QTest::keyClick(m_dialog.get(), Qt::Key_Space);
        ASSERT_EQ(m_dialog->TipsEnabled(), c.tipsOn);
        GoToStep(c.step);
        // Cleared after GoToStep, so only sounds from the tip click are compared.
        m_sounds.clear();
        Click(GiloIdea1);
        ASSERT_TRUE(m_dialog->TipBoxOpen());
        // With `finished` the sounds must be exactly {"Finished"}; without it, anything but that
        // list passes.
        EXPECT_EQ(m_sounds == std::vector<std::string>{"Finished"}, c.finished);
    }
}

}  // namespace
