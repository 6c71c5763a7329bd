// Preferences over a whole installation: the window driven as a user drives it (values set, OK
// stores what changed, Cancel nothing, catalog values refused in place as the catalog dialog
// refuses them, a folder of the user's choice), and what it sets reaching the wizard.

#include "app/CEaselwrightDlg.h"
#include "app/PreferencesDlg.h"
#include "painting/CatalogLimits.h"
#include "platform/settings/GameSettings.h"
#include "platform/settings/Preferences.h"
#include "platform/settings/Settings.h"
#include "platform/system/Clock.h"
#include "platform/ui/MessageBox.h"
#include "screen/Screen.h"
#include "sound/PlaySound.h"
#include "tests/WizardInstallation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;
using enum screen::ElementId;

// Each test gets its own installation under the temporary folder, named after the test. A message
// handler records each box's text and answers Ok, so no box waits for a user.
class PreferencesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Removed first in case an earlier run of the same test left it behind.
        root = fs::temp_directory_path()
            / ("pictoria-preferences-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        // Saved so TearDown can put the working directory back.
        previous = fs::current_path();
        ASSERT_TRUE(LayOutWizardInstallation(root));
        program = (root / "program").string();
        painting::ScanStyles(program, styles);
        painting::ScanTextures(program, textures);
        // Tests use styles 0 to 2 by index and two textures by name.
        ASSERT_GE(styles.entries.size(), 3u);
        ASSERT_GE(textures.names.size(), 2u);
        platform::SetSleepScale(0);
        platform::SetMessageHandler([this](const platform::MessageRequest& request) {
            messages.push_back(request.text);
            return platform::MessageResult::Ok;
        });
    }
    void TearDown() override
    {
        // The window goes first, while the message handler and sound listener are still set; the
        // working directory is restored before root is removed.
        window.reset();
        platform::SetMessageHandler(nullptr);
        sound::SetSoundListener({});
        platform::SetSleepScale(1);
        fs::current_path(previous);
        fs::remove_all(root);
    }

    std::unique_ptr<PreferencesDlg> OpenDialog(PreferencesDlg::FolderPicker pick = {})
    {
        // FindGameNow is read as the dialog opens, so a dialog opened after an OK sees what that
        // OK stored.
        auto dialog = std::make_unique<PreferencesDlg>(program, styles, textures, platform::FindGameNow(), nullptr,
                                                       std::move(pick));
        dialog->show();
        return dialog;
    }

    void OpenWindow()
    {
        // With the timer stopped, frames advance only on Tick, which each input is followed by.
        window = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(program));
        window->StopTimer();
        window->show();
        window->Tick();
    }
    void Click(screen::ElementId id)
    {
        const screen::ScreenElement& e = window->Screen().Element(id);
        // Clicks the middle of the element's rectangle, then ticks so the window acts on it.
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, {e.x + e.width / 2, e.y + e.height / 2});
        window->Tick();
    }

    template <class T> static T* Child(QWidget& dialog, const char* name)
    {
        T* child = dialog.findChild<T*>(name);
        // A missing child is reported as a failure naming it, but the caller still gets null.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void Press(QWidget& dialog, const char* id)
    {
        // Buttons are found by object name; the results in the tests show "1" accepts and "2"
        // rejects.
        QTest::mouseClick(Child<QPushButton>(dialog, id), Qt::LeftButton);
    }

    fs::path root, previous;
    std::string program;
    painting::StyleList styles;
    painting::TextureList textures;
    std::vector<std::string> messages;
    std::unique_ptr<CEaselwrightDlg> window;
};

bool NothingStored(const platform::NewPaintingValues& v)
{
    // True only when none of the six new-painting values is stored.
    return !v.style && !v.colour && !v.texture && !v.title && !v.price && !v.description;
}

}  // namespace

TEST_F(PreferencesTest, ShowsTheBuiltInDefaultsAndOkStoresOnlyWhatWasChanged)
{
    auto dialog = OpenDialog();
    auto* style = Child<QComboBox>(*dialog, "style");
    auto* colour = Child<QComboBox>(*dialog, "colour");
    auto* texture = Child<QComboBox>(*dialog, "texture");
    EXPECT_EQ(style->currentText().toStdString(), styles.entries[0].name);
    EXPECT_EQ(colour->currentText(), "the style's own");
    // Item 0 is the style's own colour, so item n stands for table entry n - 1.
    EXPECT_EQ(colour->count(), 1 + painting::kFrameColourCount);
    EXPECT_EQ(texture->currentText().toStdString(), painting::kDefaultPainting.texture);
    EXPECT_EQ(Child<QLineEdit>(*dialog, "title")->text().toStdString(), painting::kDefaultPainting.catalog.title);
    EXPECT_EQ(Child<QLineEdit>(*dialog, "price")->text(), "125");
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "gilo")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "sounds")->isChecked());
    EXPECT_EQ(dialog->findChild<QLabel*>("passedOver"), nullptr);
    const auto* installation = Child<QComboBox>(*dialog, "installation");
    EXPECT_NE(installation->currentText().toStdString().find((root / "game").string()), std::string::npos)
        << installation->currentText().toStdString();

    style->setCurrentIndex(1);
    colour->setCurrentIndex(5);  // red, the table's 4
    texture->setCurrentText("Metal");
    Child<QLineEdit>(*dialog, "title")->setText("Caf\u00e9 by the harbour");
    Child<QLineEdit>(*dialog, "price")->setText("300");
    Child<QCheckBox>(*dialog, "sounds")->setChecked(false);
    Press(*dialog, "1");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(dialog->NewPaintingChanged());

    // Only what changed is written: description, Gilo and the installation read back unset or as
    // the "?" default.
    const platform::NewPaintingValues stored = platform::ReadNewPaintingValues();
    EXPECT_EQ(stored.style, styles.entries[1].name);
    EXPECT_EQ(stored.colour, "4");
    EXPECT_EQ(stored.texture, "Metal");
    EXPECT_EQ(stored.title, "Caf\u00e9 by the harbour");
    EXPECT_EQ(stored.price, "300");
    EXPECT_EQ(stored.description, std::nullopt) << "left as it was";
    EXPECT_FALSE(platform::SoundsEnabled());
    EXPECT_EQ(platform::GetProfileString("Gilo Tips", "Enabled", "?"), "?") << "left as it was";
    EXPECT_EQ(platform::GetProfileString("Game", "Installation", "?"), "?") << "the installation was not changed";

    // Opened again, it shows what it stored.
    dialog = OpenDialog();
    EXPECT_EQ(Child<QComboBox>(*dialog, "style")->currentIndex(), 1);
    EXPECT_EQ(Child<QComboBox>(*dialog, "colour")->currentIndex(), 5);
    EXPECT_EQ(Child<QComboBox>(*dialog, "texture")->currentText(), "Metal");
    EXPECT_EQ(Child<QLineEdit>(*dialog, "title")->text(), "Caf\u00e9 by the harbour");
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "sounds")->isChecked());
}

TEST_F(PreferencesTest, CancelStoresNothing)
{
    // Taken before the dialog opens, so the check below shows Cancel created no file.
    const std::string settings = platform::UserSettingsFile();
    auto dialog = OpenDialog();
    Child<QComboBox>(*dialog, "style")->setCurrentIndex(1);
    Child<QLineEdit>(*dialog, "title")->setText("Never kept");
    Child<QCheckBox>(*dialog, "gilo")->setChecked(false);
    Press(*dialog, "2");
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(NothingStored(platform::ReadNewPaintingValues()));
    EXPECT_TRUE(platform::GiloEnabled());
    EXPECT_FALSE(fs::exists(settings)) << "not even an empty file";
}

// What the catalog dialog refuses is refused here, in its words, with the fault selected in
// its field; the window stays open and nothing is stored.
TEST_F(PreferencesTest, CatalogValuesAreRefusedInPlaceAsTheCatalogDialogRefusesThem)
{
    // selectedFrom and selectedLength give the selection left in the field after the refusal. A
    // length of 0 means none, which QLineEdit reports as a start of -1. An empty message means
    // only the text's start is checked; in the title case the one character at index 6 is
    // selected.
    const struct {
        const char* name;
        const char* field;
        QString text;
        std::string message;
        int selectedFrom, selectedLength;
    } cases[] = {
        {"price too high", "price", "15001", painting::kTooExpensive, 0, 5},
        {"pasted negative price", "price", "-5", painting::kNegative, 0, 2},
        {"no price", "price", "", "Please enter the painting's price, from \u00a70 to \u00a715,000.", 0, 0},
        {"title outside Latin-1", "title", QString::fromUtf8("Price \u20ac5"), "", 6, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // A fresh dialog per case, so nothing typed in one case carries into the next.
        auto dialog = OpenDialog();
        auto* field = Child<QLineEdit>(*dialog, c.field);
        field->setText(c.text);
        Press(*dialog, "1");
        ASSERT_EQ(messages.size(), 1u);
        if (!c.message.empty())
            EXPECT_EQ(messages[0], c.message);
        else
            EXPECT_TRUE(messages[0].starts_with("The title ")) << messages[0];
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(field->selectionStart(), c.selectedLength ? c.selectedFrom : -1);
        EXPECT_EQ(field->selectedText().size(), c.selectedLength);
        EXPECT_TRUE(NothingStored(platform::ReadNewPaintingValues()));
    }
}

TEST_F(PreferencesTest, AFolderOfTheUsersChoiceMustHoldTheGame)
{
    fs::create_directories(root / "elsewhere");
    fs::create_directories(root / "other/GameData");
    std::string answer = (root / "elsewhere").string();
    // The picker captures answer by reference, so changing answer changes what the next Choose
    // Folder press returns.
    auto dialog = OpenDialog([&](QWidget*, const std::string&) { return answer; });
    auto* installation = Child<QComboBox>(*dialog, "installation");
    const int listed = installation->count();
    // A folder without a GameData subfolder is refused with one message and not listed.
    Press(*dialog, "chooseFolder");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("no GameData folder"), std::string::npos) << messages[0];
    EXPECT_EQ(installation->count(), listed);

    answer = (root / "other").string();
    // root/other holds GameData, so it is added and selected with no further message.
    Press(*dialog, "chooseFolder");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(installation->count(), listed + 1);
    EXPECT_NE(installation->currentText().toStdString().find(answer), std::string::npos);
    Press(*dialog, "1");
    ASSERT_EQ(dialog->result(), QDialog::Accepted);

    // Every later look, the wizard's save and pictoria-cli's among them, takes it.
    const game::GameChoice game = platform::FindGameNow();
    ASSERT_NE(game.Chosen(), nullptr);
    EXPECT_EQ(game.Chosen()->gameFolder, fs::path(answer));
    EXPECT_EQ(game.reason, game::ChoiceReason::Picked);

    // Choosing the one found again forgets the pick.
    dialog = OpenDialog();
    installation = Child<QComboBox>(*dialog, "installation");
    // The list holds the found installation and the pick; here the found one is at index 1.
    ASSERT_EQ(installation->count(), 2);
    installation->setCurrentIndex(1);
    Press(*dialog, "1");
    EXPECT_EQ(platform::FindGameNow().Chosen()->gameFolder, root / "game");
    // Going back to the found one stores an empty Folder rather than dropping the key, so the "?"
    // default is not returned.
    EXPECT_EQ(platform::GetProfileString("Game", "Folder", "?"), "");
}

// The start screen's button and Ctrl+, open it; on the start screen the painting not yet
// begun takes the new defaults at once, Gilo and the sounds follow at once, and a window
// opened later starts its painting as they say.
TEST_F(PreferencesTest, WhatItSetsIsWhatTheWizardUses)
{
    OpenWindow();
    ASSERT_TRUE(window->Screen().IsElementVisible(PreferencesUp));
    std::vector<std::string> sounds;
    sound::SetSoundListener([&](const std::string& name, sound::PlayMode) { sounds.push_back(name); });
    int shown = 0;
    // The runner replaces the dialog's modal run: it fills the fields, presses OK and returns the
    // result while the window reports itself busy.
    window->SetDialogRunner([&](QDialog& dialog) {
        ++shown;
        EXPECT_TRUE(window->IsBusy());
        dialog.show();
        Child<QComboBox>(dialog, "style")->setCurrentIndex(1);
        Child<QComboBox>(dialog, "colour")->setCurrentIndex(8);  // blue
        Child<QComboBox>(dialog, "texture")->setCurrentText("Plastic");
        Child<QLineEdit>(dialog, "title")->setText("Harbour");
        Child<QLineEdit>(dialog, "price")->setText("900");
        Child<QPlainTextEdit>(dialog, "description")->setPlainText("Boats\nat dusk");
        Child<QCheckBox>(dialog, "gilo")->setChecked(false);
        Child<QCheckBox>(dialog, "sounds")->setChecked(false);
        Press(dialog, "1");
        return dialog.result();
    });
    Click(PreferencesUp);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(window->IsBusy());
    EXPECT_FALSE(window->TipsEnabled());
    // Colour item 8 is table entry 7, and the typed newline comes back as CR LF.
    const auto expectDefaults = [&](const painting::PaintingSpec& design) {
        EXPECT_EQ(design.style.name, styles.entries[1].name);
        EXPECT_EQ(painting::FrameColourIndex(design), 7);
        EXPECT_EQ(design.texture, "Plastic");
        EXPECT_EQ(design.catalog.title, "Harbour");
        EXPECT_EQ(design.catalog.price, 900);
        EXPECT_EQ(design.catalog.description, "Boats\r\nat dusk");
    };
    // On the start screen the painting not yet begun already carries the new values.
    expectDefaults(window->Wizard().design);

    // From here on nothing sounds: Space brings Gilo back without its click.
    sounds.clear();
    // Space turns Gilo back on; with sounds off, nothing is recorded.
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_TRUE(window->TipsEnabled());
    EXPECT_TRUE(sounds.empty());
    Click(StartUp);
    ASSERT_EQ(window->CurrentStep(), app::Step::Style);
    EXPECT_EQ(window->Wizard().design.style.name, styles.entries[1].name);
    // Right steps on from the preferred style, entries[1] to entries[2], while the colour stays
    // the preferred one.
    QTest::keyClick(window.get(), Qt::Key_Right);
    EXPECT_EQ(window->Wizard().design.style.name, styles.entries[2].name) << "on from the preferred style";
    EXPECT_EQ(painting::FrameColourIndex(window->Wizard().design), 7) << "the preferred colour, whatever the style";

    // Ctrl+, in a painting begun leaves the painting as it is.
    const std::string begun = window->Wizard().design.style.name;
    window->SetDialogRunner([&](QDialog& dialog) {
        ++shown;
        dialog.show();
        Child<QComboBox>(dialog, "style")->setCurrentIndex(0);
        // Checked because Space re-enabled Gilo; this dialog changes only style and Gilo.
        EXPECT_TRUE(Child<QCheckBox>(dialog, "gilo")->isChecked());
        Child<QCheckBox>(dialog, "gilo")->setChecked(false);
        Press(dialog, "1");
        return dialog.result();
    });
    QTest::keyClick(window.get(), Qt::Key_Comma, Qt::ControlModifier);
    // The tick lets the window act on the shortcut and run the dialog.
    window->Tick();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(window->Wizard().design.style.name, begun);
    EXPECT_FALSE(window->TipsEnabled());
    EXPECT_EQ(window->CurrentStep(), app::Step::Style);

    // A new window's first painting.
    window.reset();
    OpenWindow();
    const painting::PaintingSpec& first = window->Wizard().design;
    EXPECT_EQ(first.style.name, styles.entries[0].name);
    EXPECT_EQ(first.texture, "Plastic");
    EXPECT_EQ(first.catalog.title, "Harbour");
}

// A stored value that no longer fits: the built-in one, no crash, the stored one kept, and the
// window says so.
TEST_F(PreferencesTest, AStoredValueThatNoLongerFitsFallsBackWithoutBeingRewritten)
{
    // A style that is not installed, colour 12, a price above the 15,000 the refusal message
    // names, and a Folder that was never created.
    ASSERT_TRUE(platform::WriteNewPaintingValues({.style = "Gone", .colour = "12", .price = "99999"}));
    ASSERT_TRUE(platform::WriteProfileString("Game", "Folder", (root / "removed").string()));
    OpenWindow();
    const painting::PaintingSpec& design = window->Wizard().design;
    EXPECT_EQ(design.style.name, styles.entries[0].name);
    // The colour falls back to the style's own colour index.
    EXPECT_EQ(painting::FrameColourIndex(design), design.style.colourIndex);
    EXPECT_EQ(design.catalog.price, painting::kDefaultPainting.catalog.price);
    // The stored Folder does not exist, so the installation that is there is used.
    EXPECT_EQ(platform::FindGameNow().Chosen()->gameFolder, root / "game") << "the game that is there";

    auto dialog = OpenDialog();
    // The passedOver label appears only when a stored value was passed over; with defaults it is
    // absent, as the first test checks.
    const auto* note = dialog->findChild<QLabel*>("passedOver");
    ASSERT_NE(note, nullptr);
    EXPECT_NE(note->text().indexOf("the style \"Gone\" is no longer installed"), -1) << note->text().toStdString();
    // OK with nothing changed writes nothing, so the unusable values and the Folder stay as they
    // were stored.
    Press(*dialog, "1");
    const platform::NewPaintingValues stored = platform::ReadNewPaintingValues();
    EXPECT_EQ(stored.style, "Gone");
    EXPECT_EQ(stored.colour, "12");
    EXPECT_EQ(stored.price, "99999");
    EXPECT_EQ(platform::GetProfileString("Game", "Folder", "?"), (root / "removed").string());
}
