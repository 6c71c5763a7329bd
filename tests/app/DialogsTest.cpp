/*
 * Drives the catalog, exit, about and splash dialogs inside a fresh program folder, with the run
 * log started there. Message boxes and sounds are replaced by recorders. Each message request is
 * kept and answered with m_answer when it asks Yes or No, otherwise Ok. Each sound is kept by
 * name, with " sync" added when it plays synchronously. Widgets are found by object name, such as
 * "1035" for the price field. A dialog run modally is answered by a callback queued with WhenShown
 * before exec; the callback finds the visible top-level widget of the wanted type.
 */
#include "AppTestSupport.h"

#include "app/CAboutDlg.h"
#include "app/CCatalogDlg.h"
#include "app/CQuitProgram.h"
#include "app/CSplashWindow.h"
#include "app/ReadmeWindow.h"
#include "foundation/RunLog.h"
#include "platform/system/Shell.h"
#include "platform/ui/MessageBox.h"
#include "sound/PlaySound.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// These texts are compared, character for character, with the recorded message texts.
constexpr const char* kTooExpensive = "Painting price must be less than \u00a715,000. Please lower the price.";
constexpr const char* kNegative = "Painting price must be greater than or equal to \u00a70. Please raise the price.";
constexpr const char* kNoPrice = "Please enter the painting's price, from \u00a70 to \u00a715,000.";
constexpr const char* kDiscard = "Discard your changes to the catalog information?";

class DialogsTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The log starts in the temporary folder, so LogLines reads back what the dialogs write.
        foundation::SetStartFolder(m_dir.path().toStdString());
        foundation::StartLog("Log Started");
        platform::SetMessageHandler([this](const platform::MessageRequest& request) {
            m_messages.push_back(request);
            if (request.buttons == platform::MessageButtons::YesNo)
                return m_answer;
            return platform::MessageResult::Ok;
        });
        sound::SetSoundListener([this](const std::string& name, sound::PlayMode mode) {
            m_sounds.push_back(name + (mode == sound::PlayMode::Sync ? " sync" : ""));
        });
    }

    void TearDown() override
    {
        // Empty handlers are set before the base restores the folder, so no recorder that captures
        // this fixture outlives it.
        platform::SetMessageHandler({});
        sound::SetSoundListener({});
        platform::SetShellHandler({});
        ProgramFolderTest::TearDown();
    }

    // If the child is missing, this adds a failure naming it and returns null.
    template <typename T> static T* Child(QWidget& dialog, const char* name)
    {
        T* child = dialog.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    static void ClickButton(QWidget& dialog, const char* id)
    {
        QTest::mouseClick(Child<QPushButton>(dialog, id), Qt::LeftButton);
    }

    // Answers the dialog of type T once its modal loop runs.
    template <typename T> static void WhenShown(std::function<void(QWidget&)> answer)
    {
        // A zero timer fires from inside the next event loop, which is the modal loop of the exec
        // that follows. WhenShown must therefore be called before exec.
        QTimer::singleShot(0, [answer] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (qobject_cast<T*>(widget) && widget->isVisible())
                    return answer(*widget);
            // Reached only when no visible top-level widget of type T exists when the timer fires.
            ADD_FAILURE() << "no such dialog shown";
        });
    }

    std::vector<platform::MessageRequest> m_messages;
    platform::MessageResult m_answer = platform::MessageResult::Yes;  // to every question
    std::vector<std::string> m_sounds;
};

// OK (button "1") accepts prices from 0 to 15000. Anything else gets a Pricing Error, the dialog
// stays open, and the price is focused with its text selected. A typed minus sign is dropped, so
// typed "-5" becomes 5 and is accepted. Pasted text skips that filter, so a pasted "-5" reaches
// the range check.
TEST_F(DialogsTest, CatalogPriceRule)
{
    const struct {
        const char* name;
        const char* price;
        bool pasted;
        const char* message;  // null when OK closes the dialog
    } cases[] = {
        {"highest price", "15000", false, nullptr},
        {"one above", "15001", false, kTooExpensive},
        {"pasted negative", "-5", true, kNegative},
        {"typed minus is refused", "-5", false, nullptr},
        {"empty", "", false, kNoPrice},
        {"no digits", "abc", true, kNoPrice},
        {"zero", "0", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        m_sounds.clear();
        CCatalogDlg dialog(125, "Title", "Description");
        dialog.show();
        auto* price = Child<QLineEdit>(dialog, "1035");
        price->clear();
        if (c.pasted) {
            QApplication::clipboard()->setText(c.price);
            price->paste();
        } else {
            QTest::keyClicks(price, c.price);
        }
        ClickButton(dialog, "1");
        // Every press of OK plays exactly one Click, whether the price is refused or not.
        EXPECT_EQ(m_sounds, std::vector<std::string>{"Click"});
        if (c.message) {
            ASSERT_EQ(m_messages.size(), 1u);
            EXPECT_EQ(m_messages[0].text, c.message);
            EXPECT_EQ(m_messages[0].caption, "Pricing Error:");
            EXPECT_EQ(m_messages[0].icon, platform::MessageIcon::Error);
            EXPECT_TRUE(dialog.isVisible()) << "stays open";
            // What the user types next mends the price, not a button.
            EXPECT_EQ(dialog.focusWidget(), price);
            EXPECT_EQ(price->selectedText(), price->text());
        } else {
            EXPECT_TRUE(m_messages.empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_FALSE(dialog.isVisible());
        }
    }
}

// PriceValue reads an optional sign and the leading digits, and stops at the first other
// character. "12a4" gives 12, " 42" gives 42 past the space, and "" or "abc" gives 0. No upper
// limit applies here.
TEST_F(DialogsTest, CatalogPriceValueReadsLeadingDigits)
{
    const std::pair<const char*, int> cases[] = {{"", 0},      {"abc", 0},  {"125", 125}, {"-5", -5},
                                                 {"12a4", 12}, {" 42", 42}, {"+7", 7},    {"99999", 99999}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(CCatalogDlg::PriceValue(text), value) << text;
}

TEST_F(DialogsTest, CatalogFieldsKeepTheirLimits)
{
    // The description arrives with CRLF line ends, and the field shows them as plain newlines.
    CCatalogDlg dialog(125, "A title", "One\r\nTwo");
    dialog.show();
    EXPECT_EQ(Child<QLineEdit>(dialog, "1035")->text(), "125");
    EXPECT_EQ(Child<QPlainTextEdit>(dialog, "1047")->toPlainText(), "One\nTwo");

    auto* title = Child<QLineEdit>(dialog, "1036");
    title->clear();
    QTest::keyClicks(title, QString(45, 'T'));
    EXPECT_EQ(title->text().size(), 40) << "the field takes 40 characters";

    auto* description = Child<QPlainTextEdit>(dialog, "1047");
    description->setFocus();
    QTest::keyClick(description, Qt::Key_End, Qt::ControlModifier);
    // Return inside the description adds a line break instead of pressing a button.
    QTest::keyClick(description, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter makes a new line here";
    QTest::keyClicks(description, QString(400, 'd'));
    // 3 + 2 + 3 + 2 (the line breaks count twice) + what fitted = 300.
    EXPECT_EQ(description->toPlainText().size(), 300 - 2);

    // Cancel after edits asks to discard them; the fixture answers Yes. The accessors still report
    // what the fields held.
    ClickButton(dialog, "2");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Title(), std::string(39, 'T')) << "the kept title loses its last character";
    // Like the title, the kept description is one character short. The 298 shown characters plus
    // one \r for each of the two breaks make 300, and 299 are kept.
    EXPECT_EQ(dialog.Description().size(), 299u);
    EXPECT_EQ(dialog.Description().substr(0, 10), "One\r\nTwo\r\n");
    EXPECT_EQ(dialog.PriceText(), "125");
    EXPECT_EQ(m_sounds, std::vector<std::string>{"Click"});
}

// EditCatalog writes the fields back only when the dialog is accepted. On Escape the catalog keeps
// its values, and the last log line records the cancel.
TEST_F(DialogsTest, EditCatalogTakesValuesOverOnlyOnOk)
{
    painting::Catalog catalog = painting::kDefaultPainting.catalog;
    catalog.title = "Old title";
    catalog.description = "Old description";

    WhenShown<CCatalogDlg>([](QWidget& dialog) {
        Child<QLineEdit>(dialog, "1035")->setText("0");
        // Latin-1 é, which must come back as the single byte 0xE9 in the catalog's title.
        Child<QLineEdit>(dialog, "1036")->setText(QString::fromLatin1("Caf\xe9"));
        ClickButton(dialog, "1");
    });
    EXPECT_TRUE(app::EditCatalog(catalog, nullptr));
    EXPECT_EQ(catalog.price, 0);
    EXPECT_EQ(catalog.title, "Caf\xe9") << "kept in the game's code page";
    EXPECT_EQ(catalog.description, "Old description");

    const painting::Catalog before = catalog;
    WhenShown<CCatalogDlg>([](QWidget& dialog) {
        Child<QLineEdit>(dialog, "1035")->setText("77");
        Child<QLineEdit>(dialog, "1036")->setText("Changed");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(app::EditCatalog(catalog, nullptr));
    EXPECT_EQ(catalog.price, before.price);
    EXPECT_EQ(catalog.title, before.title);
    EXPECT_EQ(catalog.description, before.description);
    EXPECT_EQ(LogLines().back(), "Changing Catalog Information cancelled by the user.");
}

// OK refuses the first character in a field that Latin-1 cannot hold. It names that character with
// its code point and selects it in the field. In the title case, 日 is the one named even though €
// comes later. A character outside the first plane is named as one character.
TEST_F(DialogsTest, CatalogRefusesCharactersTheGameCannotStoreAndNamesThem)
{
    struct Case {
        const char* name;
        const char* field;
        QString text;
        const char* message;  // null when OK takes it
        QString selected;     // what the field has selected after the refusal
    };
    const Case cases[] = {
        {"title beyond Latin-1", "1036", QString::fromUtf8("Caf\u00e9 \u00dcn\u00efc\u00f6d\u00e9 \u65e5\u672c \u20ac"),
         "The title holds \u65e5 (U+65E5), which the game's Latin-1 text cannot hold. Please replace or remove it.",
         QString::fromUtf8("\u65e5")},
        {"description with a euro sign", "1047", QString::fromUtf8("Costs 5 \u20ac\nor so"),
         "The description holds \u20ac (U+20AC), which the game's Latin-1 text cannot hold. Please replace or "
         "remove it.",
         QString::fromUtf8("\u20ac")},
        {"a picture character outside the first plane", "1036", QString::fromUtf8("Sun \U0001F305"),
         "The title holds \U0001F305 (U+1F305), which the game's Latin-1 text cannot hold. Please replace or "
         "remove it.",
         QString::fromUtf8("\U0001F305")},
        {"Latin-1 accents are stored", "1036", QString::fromUtf8("Caf\u00e9 \u00dcn\u00efc\u00f6d\u00e9"), nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        CCatalogDlg dialog(125, "Title", "Description");
        dialog.show();
        QWidget* field = Child<QWidget>(dialog, c.field);
        // The title is a QLineEdit and the description a QPlainTextEdit, so the text is set
        // through each field's own setter.
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->setText(c.text);
        else
            qobject_cast<QPlainTextEdit*>(field)->setPlainText(c.text);
        ClickButton(dialog, "1");
        if (!c.message) {
            EXPECT_TRUE(m_messages.empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            // Accepted text comes back as Latin-1 bytes.
            EXPECT_EQ(dialog.Title(), c.text.toLatin1().toStdString());
            continue;
        }
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].text, c.message);
        EXPECT_TRUE(dialog.isVisible()) << "the text stays to be mended";
        EXPECT_EQ(dialog.focusWidget(), field);
        const QString selected = qobject_cast<QLineEdit*>(field)
            ? qobject_cast<QLineEdit*>(field)->selectedText()
            : qobject_cast<QPlainTextEdit*>(field)->textCursor().selectedText();
        EXPECT_EQ(selected, c.selected);
    }
}

// Cancel asks before discarding only after an edit. Yes closes the dialog; No keeps it open with
// the edits. Escape and the close box go through the same question.
TEST_F(DialogsTest, CatalogCancelAsksBeforeEditsAreLost)
{
    enum class Way { Button, Escape, CloseBox };
    struct Case {
        const char* name;
        Way way;
        bool edit;
        platform::MessageResult answer;
        bool asked;
        bool closed;
    };
    const Case cases[] = {
        {"untouched", Way::Button, false, platform::MessageResult::Yes, false, true},
        {"edited, discarded", Way::Button, true, platform::MessageResult::Yes, true, true},
        {"edited, kept", Way::Button, true, platform::MessageResult::No, true, false},
        {"Escape", Way::Escape, true, platform::MessageResult::No, true, false},
        {"the close box", Way::CloseBox, true, platform::MessageResult::No, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        m_answer = c.answer;
        CCatalogDlg dialog(125, "Title", "Description");
        dialog.show();
        auto* title = Child<QLineEdit>(dialog, "1036");
        if (c.edit)
            title->setText("A new title");
        switch (c.way) {
        case Way::Button: ClickButton(dialog, "2"); break;
        case Way::Escape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
        case Way::CloseBox: dialog.close(); break;
        }
        ASSERT_EQ(m_messages.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(m_messages[0].text, kDiscard);
            EXPECT_EQ(m_messages[0].buttons, platform::MessageButtons::YesNo);
        }
        EXPECT_EQ(dialog.isVisible(), !c.closed);
        if (!c.closed)
            EXPECT_EQ(title->text(), "A new title") << "the edits stay";
    }
}

TEST_F(DialogsTest, ExitConfirmationAnswers)
{
    // Button "1" accepts and "2" rejects. Each press plays one Click.
    for (const auto& [button, result] : {std::pair{"1", QDialog::Accepted}, std::pair{"2", QDialog::Rejected}}) {
        m_sounds.clear();
        CQuitProgram dialog;
        EXPECT_EQ(dialog.windowTitle(), "Exit Program");
        WhenShown<CQuitProgram>([button = button](QWidget& modal) { ClickButton(modal, button); });
        EXPECT_EQ(dialog.exec(), result);
        EXPECT_EQ(m_sounds, std::vector<std::string>{"Click"});
    }
}

// Building the about box starts its animation and plays Finished. Help (button "1063") hands
// readme.txt from the given folder to the shell handler, plays Click synchronously, and leaves the
// box open.
TEST_F(DialogsTest, AboutBoxHelpKeepsItOpen)
{
    std::vector<std::string> opened;
    platform::SetShellHandler([&](const std::string& document) {
        opened.push_back(document);
        return true;
    });
    CAboutDlg dialog("/opt/pictoria");
    EXPECT_EQ(dialog.windowTitle(), "About Pictoria");
    EXPECT_TRUE(dialog.AnimationPlaying());
    EXPECT_EQ(m_sounds, std::vector<std::string>{"Finished"});

    dialog.show();
    ClickButton(dialog, "1063");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(opened, std::vector<std::string>{"/opt/pictoria/readme.txt"});
    ClickButton(dialog, "1");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(m_sounds, (std::vector<std::string>{"Finished", "Click sync", "Click"}));
}

TEST_F(DialogsTest, AboutBoxHelpWithoutADesktopHandlerShowsOurReadmeWindowAsF1Does)
{
    // When the shell handler reports failure, help opens a ReadmeWindow as a child of the about
    // box. With no readme.html in the given folder, that window says so.
    platform::SetShellHandler([](const std::string&) { return false; });
    CAboutDlg dialog("/opt/pictoria");
    dialog.show();
    ClickButton(dialog, "1063");
    const QList<app::ReadmeWindow*> windows = dialog.findChildren<app::ReadmeWindow*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_TRUE(windows[0]->Browser()->toPlainText().contains("readme.html is missing"));
    EXPECT_TRUE(dialog.isVisible());
}

// In the first block, a click ends the modal loop as accepted and logs the skip. In the second,
// the timer named "257", set to 7.3 seconds, closes the splash on its own. The log then still
// holds only its start line and the first block's skip line.
TEST_F(DialogsTest, SplashClosesAtAClickOrByItself)
{
    {
        CSplashWindow splash;
        WhenShown<CSplashWindow>(
            [](QWidget& modal) { QTest::mouseClick(&modal, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200)); });
        EXPECT_EQ(splash.exec(), QDialog::Accepted);
        EXPECT_EQ(LogLines().back(), "Splash screen was skipped by user.");
    }
    {
        CSplashWindow splash;
        auto* timer = Child<QTimer>(splash, "257");
        EXPECT_EQ(timer->interval(), 7300);
        EXPECT_TRUE(timer->isActive());
        timer->setInterval(1);  // restarts it, shorter
        EXPECT_EQ(splash.exec(), QDialog::Accepted);
        EXPECT_EQ(LogLines().back(), "Splash screen was skipped by user.") << "no second skip line";
        EXPECT_EQ(LogLines().size(), 2u);
    }
}

}  // namespace
