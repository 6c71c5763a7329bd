/*
 * Runs the My Paintings window over three paintings that the export pipeline writes once per test
 * run into a cache folder, plus damaged, foreign and non-painting files. Each test copies the
 * paintings into its own objects folder, and the XDG variables point settings, data and the trash
 * into the test's folder. Message boxes go through a handler that records "caption|text" and
 * answers Ok, unless a test installs its own. Window() builds a dialog whose files are all read
 * before a test inspects rows. RowOf finds a row by file name, because sorting decides the order.
 */
#include "ForeignObject.h"
#include "PipelineFixture.h"

#include "app/CCatalogDlg.h"
#include "app/CEaselwrightDlg.h"
#include "app/MyPaintingsDlg.h"
#include "app/PaintingViewsPane.h"
#include "export/pipeline/SaveName.h"
#include "game/GameChoice.h"
#include "saved/PaintingEdits.h"
#include "saved/PaintingList.h"
#include "saved/ViewSheet.h"
#include "platform/settings/GameSettings.h"
#include "platform/system/Clock.h"
#include "platform/ui/MessageBox.h"
#include "screen/Screen.h"
#include "tests/SuiteFolder.h"
#include "tests/WizardInstallation.h"

#include <QDateTime>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

// The My Paintings window over paintings saved by the export pipeline at test time, a damaged
// file and an object of another maker; and the wizard opening it from its start screen.

namespace {

namespace fs = std::filesystem;
using app::MyPaintingsDlg;

// One painting the cache holds: its file name, the catalog title and price it was exported with,
// and the identifier the export was given.
struct Saved {
    const char* name;
    const char* title;
    int price;
    uint32_t identifier;
};
// Prices span 0 to 15000, and one name starts in lower case. The sorting test relies on both: a
// numeric and case-insensitive order differs from a plain text one.
const Saved kSaved[] = {
    {"Harbour.iff", "Harbour at dusk", 250, 0x11110001u},
    {"meadow.iff", "Meadow", 0, 0x22220002u},
    {"Tower.iff", "Tower", 15000, 0x33330003u},
};

// The identifier in the object definition.
uint32_t ObjectIdentifier(const std::string& path)
{
    // Opened read-only, so reading back never changes the file. The result is 0 when the file does
    // not open, has no first OBJD resource, or that resource is shorter than 32 bytes.
    iff::IFFResFile2 file;
    file.SetReadOnlyOpen(true);
    if (file.Open(path) != iff::kNoError)
        return 0;
    uint32_t identifier = 0;
    if (iff::Handle handle = file.GetIndResource(foundation::TypeCode("OBJD"), 1)) {
        const auto bytes = iff::HandleBytes(handle);
        // Bytes 28 to 31, lowest first: bytes 01 00 11 11 give 0x11110001.
        if (bytes.size() >= 32)
            identifier =
                uint32_t(bytes[28]) | uint32_t(bytes[29]) << 8 | uint32_t(bytes[30]) << 16 | uint32_t(bytes[31]) << 24;
        // The handle is given back before the file closes.
        file.ReleaseAndDispose(handle);
    }
    file.Close();
    return identifier;
}

// Answers the catalog dialog: the fields given are typed in, then OK.
struct CatalogAnswer {
    std::optional<QString> price, title;
};
// Only the fields given are typed; the rest keep what the dialog loaded. result() after accept()
// is not Accepted when the dialog refuses the input, as the last test shows, and the window acts
// on that.
int AnswerCatalog(QDialog& dialog, const CatalogAnswer& answer)
{
    if (answer.price)
        dialog.findChild<QLineEdit*>(QString::number(CCatalogDlg::kPriceField))->setText(*answer.price);
    if (answer.title)
        dialog.findChild<QLineEdit*>(QString::number(CCatalogDlg::kTitleField))->setText(*answer.title);
    dialog.accept();
    return dialog.result();
}

// Three saved paintings, made once for all tests; each test works on copies in a folder of its
// own, with settings and a trash of its own.
class MyPaintingsTest : public PipelineFixture {
public:
    // Empty until the first SetUp fills it; later tests reuse it. The folder name carries the
    // process id, so two runs at once do not share it.
    static inline SuiteFolder Cache;  // the saved paintings, made by the first test

    void SetUp() override
    {
        PipelineFixture::SetUp();
        // Every message box is recorded and answered Ok, so no test stops on a real box.
        platform::SetMessageHandler([this](const platform::MessageRequest& request) {
            messages.push_back(request.caption + "|" + request.text);
            return platform::MessageResult::Ok;
        });
        platform::SetSleepScale(0);
        // Kept because the trash test changes the working folder; TearDown puts it back.
        m_previous = fs::current_path();
        // Settings land under config and the trash under data/Trash, where the trash test looks
        // for files.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((folder / "config").string()));
        qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString((folder / "machine").string()));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((folder / "data").string()));
        objects = folder / "objects";
        fs::create_directories(objects);
        // The data folder exists so the trash has a parent; the trash test removes this condition
        // on purpose.
        fs::create_directories(folder / "data");
        if (Cache().empty()) {
            fs::path cache = fs::temp_directory_path() / ("pictoria-my-paintings-" + std::to_string(::getpid()));
            fs::create_directories(cache);
            // A green picture: where the thumbnail shows the painting's front, it shows green.
            platform::Surface green(128, 128);
            // Every green-pixel check below depends on this fill.
            green.Fill(0x07E0);
            render::SetPictureTexture(scene->Graphics(), green);
            for (const Saved& saved : kSaved) {
                request.catalog.title = saved.title;
                request.catalog.price = saved.price;
                // A fixed identifier per painting, so the duplicate test can tell a copy's
                // identifier from its source's.
                request.identifiers = [id = saved.identifier] { return id; };
                host.answer = (cache / saved.name).string();
                // Cache() is set only after all three saves succeed. A failed save leaves it
                // empty, and the next test tries again.
                ASSERT_TRUE(Export(ProgramFolder() + "/EWPaintingTemplate.iff").saved) << saved.name;
            }
            Cache() = cache;
        }
        // Fresh copies for each test, so edits, copies and trashing never reach the cache.
        CopyPaintingsTo(objects);
    }
    void TearDown() override
    {
        fs::current_path(m_previous);
        // Cleared because the handler captures this fixture.
        platform::SetMessageHandler(nullptr);
        PipelineFixture::TearDown();
    }

    // copy_file with default options throws when the target exists, so `to` must not already hold
    // these names.
    void CopyPaintingsTo(const fs::path& to)
    {
        for (const Saved& saved : kSaved)
            fs::copy_file(Cache() / saved.name, to / saved.name);
    }
    std::string Object(const std::string& name) const { return (objects / name).string(); }

    // A window over the objects folder whose files are all read; its dialogs answered by `run`.
    std::unique_ptr<MyPaintingsDlg> Window(app::DialogRunner run = {})
    {
        // The runner answers every dialog the window runs, such as the catalog dialog on edit.
        // FinishReading waits for every file, so rows hold read entries.
        auto window = std::make_unique<MyPaintingsDlg>(objects.string(), std::move(run));
        window->FinishReading();
        return window;
    }
    // Returns -1 for a file not listed; tests ASSERT on it before use or pass it straight to
    // Select.
    static int RowOf(MyPaintingsDlg& window, const std::string& file)
    {
        for (int row = 0; row < window.Rows(); ++row)
            if (window.List().topLevelItem(row)->text(MyPaintingsDlg::FileColumn).toStdString() == file)
                return row;
        return -1;
    }
    // The buttons are named "edit", "duplicate", "trash" and "show"; the result is null if none
    // matches.
    static QPushButton* Action(MyPaintingsDlg& window, const char* name)
    {
        return window.findChild<QPushButton*>(name);
    }

    fs::path objects;
    std::vector<std::string> messages;  // the window's message boxes, "caption|text", answered Ok
    fs::path m_previous;
};

TEST_F(MyPaintingsTest, ListsEachFileWithItsFieldsAndOffersNoChangeToAnUnreadableOne)
{
    std::ofstream(Object("damaged.iff"), std::ios::binary) << "not an object at all";
    WriteForeignObject(Object("Foreign.IFF"));
    std::ofstream(Object("notes.txt")) << "not listed";
    // A snapshot of every file's bytes, to prove that listing and the refused actions write
    // nothing.
    std::map<std::string, std::vector<uint8_t>> before;
    for (const auto& entry : fs::directory_iterator(objects))
        before[entry.path().string()] = ReadBytes(entry.path());

    MyPaintingsDlg window(objects.string(), {});
    // Three paintings, the damaged file and Foreign.IFF; notes.txt is left out, and the upper-case
    // extension is still listed.
    ASSERT_EQ(window.Rows(), 5);
    // The rows are there before the files are read; the selected one is read at once.
    EXPECT_TRUE(window.Entry(0));
    EXPECT_EQ(window.List().topLevelItem(1)->text(MyPaintingsDlg::TitleColumn), "Reading...");
    window.FinishReading();

    struct Row {
        const char* file;
        const char* title;
        const char* price;
        bool readable;
    };
    // The table's order does not matter, since each row is found by RowOf.
    const Row rows[] = {
        {"damaged.iff", "Cannot be read: Not an object file.", "", false},
        {"Foreign.IFF", "Lamp", "\u00a7777", true},
        {"Harbour.iff", "Harbour at dusk", "\u00a7250", true},
        {"meadow.iff", "Meadow", "\u00a70", true},
        {"Tower.iff", "Tower", "\u00a715000", true},
    };
    for (const Row& expected : rows) {
        SCOPED_TRACE(expected.file);
        const int row = RowOf(window, expected.file);
        ASSERT_GE(row, 0);
        const QTreeWidgetItem* item = window.List().topLevelItem(row);
        EXPECT_EQ(item->text(MyPaintingsDlg::FileColumn).toStdString(), expected.file);
        EXPECT_EQ(item->text(MyPaintingsDlg::TitleColumn).toStdString(), expected.title);
        EXPECT_EQ(item->text(MyPaintingsDlg::PriceColumn).toStdString(), expected.price);
        const QDateTime modified = QFileInfo(QString::fromStdString(Object(expected.file))).lastModified();
        EXPECT_EQ(item->text(MyPaintingsDlg::DateColumn), modified.toString("yyyy-MM-dd HH:mm"));
        // A file without a picture shows a stand-in, its reason in the tooltip.
        EXPECT_FALSE(item->icon(MyPaintingsDlg::PictureColumn).isNull());
        if (!expected.readable) {
            EXPECT_TRUE(item->toolTip(MyPaintingsDlg::PictureColumn).contains("Not an object file."))
                << item->toolTip(MyPaintingsDlg::PictureColumn).toStdString();
        }
        ASSERT_TRUE(window.Entry(row));
        EXPECT_EQ(window.Entry(row)->Readable(), expected.readable);
        // The foreign object was not made from the green picture, so it is left out of the colour
        // check.
        if (expected.readable && std::string(expected.file) != "Foreign.IFF") {
            // The picture side of the painting, not its back.
            const saved::Thumbnail& thumbnail = *window.Entry(row)->thumbnail;
            int green = 0;
            // Three bytes per pixel, red, green, blue. A 64×64 thumbnail needs more than 512
            // pixels with green above 150 and red and blue below 100.
            for (size_t at = 0; at < thumbnail.rgb.size(); at += 3)
                green += thumbnail.rgb[at + 1] > 150 && thumbnail.rgb[at] < 100 && thumbnail.rgb[at + 2] < 100;
            EXPECT_GT(green, thumbnail.width * thumbnail.height / 8);
        }

        window.Select(row);
        // Edit, duplicate and trash follow readability; show is enabled for every row.
        for (const char* action : {"edit", "duplicate", "trash"})
            EXPECT_EQ(Action(window, action)->isEnabled(), expected.readable) << action;
        EXPECT_TRUE(Action(window, "show")->isEnabled());
    }
    // The damaged file cannot be edited even when asked directly.
    window.Select(RowOf(window, "damaged.iff"));
    // Calling the actions directly goes past the disabled buttons, and still nothing changes and
    // no box appears.
    window.EditSelected();
    window.DuplicateSelected();
    window.TrashSelected();
    EXPECT_EQ(window.Rows(), 5);
    EXPECT_TRUE(messages.empty());

    for (const auto& [path, bytes] : before)
        EXPECT_EQ(ReadBytes(path), bytes) << path;
}

// A painting cut short opens with its title and price but has no picture: its row says it is
// damaged, and nothing offers to edit or copy it (a copy would be as broken); the trash may take it.
TEST_F(MyPaintingsTest, ADamagedPaintingIsMarkedAndOffersNoEditOrCopy)
{
    const std::vector<uint8_t> whole = ReadBytes(Object("Harbour.iff"));
    std::ofstream(Object("cut.iff"), std::ios::binary)
        .write(reinterpret_cast<const char*>(whole.data()), std::streamsize(whole.size() / 2));
    // The runner accepts every dialog, so the refusal to edit comes from the window, not from the
    // dialog's answer.
    auto window = Window([](QDialog&) { return int(QDialog::Accepted); });
    const int row = RowOf(*window, "cut.iff");
    ASSERT_GE(row, 0);
    window->Select(row);
    const QTreeWidgetItem* item = window->List().topLevelItem(row);
    EXPECT_TRUE(item->text(MyPaintingsDlg::TitleColumn).startsWith("Damaged: "))
        << item->text(MyPaintingsDlg::TitleColumn).toStdString();
    EXPECT_TRUE(item->text(MyPaintingsDlg::PriceColumn).isEmpty());
    EXPECT_FALSE(Action(*window, "edit")->isEnabled());
    EXPECT_FALSE(Action(*window, "duplicate")->isEnabled());
    EXPECT_TRUE(Action(*window, "trash")->isEnabled());
    EXPECT_TRUE(Action(*window, "show")->isEnabled());

    const int rows = window->Rows();
    window->DuplicateSelected();
    window->EditSelected();
    EXPECT_EQ(window->Rows(), rows);
    // "cut copy.iff" is the name a duplicate of cut.iff would get.
    EXPECT_FALSE(fs::exists(Object("cut copy.iff")));
    EXPECT_EQ(ReadBytes(Object("cut.iff")).size(), whole.size() / 2);
    EXPECT_TRUE(messages.empty());
}

// My Paintings shows where new paintings go, not a folder browsed some time before; the game's
// installations are offered as places, and listing one makes it the one paintings go to.
TEST_F(MyPaintingsTest, FollowsTheChosenInstallationAndOffersEveryOne)
{
    std::vector<game::Installation> found;
    for (const char* name : {"first", "second"}) {
        // Two installations that differ only by folder; ChooseInstallation picks the first by its
        // path.
        fs::create_directories(folder / name / "GameData/UserObjects");
        found.push_back(*game::InstallationAt(folder / name, game::InstallationSource::Prefix));
    }
    const fs::path second = found[1].objectsFolder;
    CopyPaintingsTo(found[0].objectsFolder);
    game::GameChoice choice = game::ChooseInstallation(found, (folder / "first").string());
    ASSERT_EQ(choice.chosen, 0u);

    // A folder browsed earlier is remembered, but the game's folder comes first.
    Window()->SetFolder(second.string());
    EXPECT_EQ(fs::path(app::MyPaintingsFolder(choice)), found[0].objectsFolder);

    // Given the choice, the window can change which installation is chosen. The places list holds
    // one entry per installation, and the full path is in the tooltip role.
    MyPaintingsDlg window(app::MyPaintingsFolder(choice), {}, nullptr, &choice);
    window.FinishReading();
    EXPECT_EQ(window.Rows(), 3);
    auto* places = window.findChild<QComboBox*>("places");
    ASSERT_NE(places, nullptr);
    ASSERT_EQ(places->count(), 2);
    EXPECT_EQ(places->currentIndex(), 0);
    EXPECT_TRUE(places->itemText(0).contains("new paintings go here")) << places->itemText(0).toStdString();
    EXPECT_EQ(places->itemData(1, Qt::ToolTipRole).toString().toStdString(), second.string());

    // Choosing the second place lists its empty folder, moves choice.chosen to 1 and saves the
    // installation's root, not its objects folder, as the chosen folder.
    emit places->activated(1);
    EXPECT_EQ(fs::path(window.Folder()), second);
    EXPECT_EQ(window.Rows(), 0);
    EXPECT_EQ(choice.chosen, 1u);
    EXPECT_EQ(fs::path(platform::ReadGameSettings().chosenFolder), folder / "second");

    // A folder of its own, and back to the game's.
    window.SetFolder(objects.string());
    EXPECT_EQ(places->count(), 3);
    EXPECT_EQ(places->currentText().toStdString(), objects.string());
    emit places->activated(0);
    EXPECT_EQ(fs::path(window.Folder()), found[0].objectsFolder);
    EXPECT_EQ(choice.chosen, 0u);
}

TEST_F(MyPaintingsTest, AnEditWritesOnlyWhatWasChanged)
{
    struct Case {
        const char* name;
        CatalogAnswer answer;
        int price;
        const char* title;
        bool written;
    };
    // Only the price, only the title, or nothing. In the third case the file's bytes must stay the
    // same.
    const Case cases[] = {
        {"price", {QString("1200"), {}}, 1200, "Harbour at dusk", true},
        {"title", {{}, QString("Harbour at dawn")}, 250, "Harbour at dawn", true},
        {"nothing", {}, 250, "Harbour at dusk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Object(std::string(c.name) + ".iff");
        // A fresh copy per case under the case's name, so no case sees another's edit.
        fs::copy_file(Object("Harbour.iff"), path);
        const std::vector<uint8_t> before = ReadBytes(path);
        auto window = Window([&](QDialog& dialog) { return AnswerCatalog(dialog, c.answer); });
        window->Select(RowOf(*window, fs::path(path).filename().string()));
        window->EditSelected();

        const saved::PaintingEntry entry = saved::DescribePainting(path);
        EXPECT_EQ(entry.price, c.price);
        EXPECT_EQ(entry.title, c.title);
        // The description, which no case touches, must survive every write.
        EXPECT_EQ(entry.description, "Boats.\nLights on the water.\n");
        EXPECT_EQ(ReadBytes(path) != before, c.written);
        // The row shows what the file now holds.
        EXPECT_EQ(window->List().currentItem()->text(MyPaintingsDlg::PriceColumn),
                  QChar(0xA7) + QString::number(c.price));
        EXPECT_EQ(window->List().currentItem()->text(MyPaintingsDlg::TitleColumn).toStdString(), c.title);
    }
    EXPECT_TRUE(messages.empty());
}

// The file went bad after it was listed: the library refuses, the player is told in a
// message box and the file is left as it is.
TEST_F(MyPaintingsTest, ARefusedEditIsShownAndLeavesTheFile)
{
    auto window = Window([](QDialog& dialog) { return AnswerCatalog(dialog, {QString("99"), {}}); });
    window->Select(RowOf(*window, "Harbour.iff"));
    // Overwritten after listing but before the edit, so the window still takes the file as
    // readable.
    std::ofstream(Object("Harbour.iff"), std::ios::binary | std::ios::trunc) << "cut short";
    const std::vector<uint8_t> before = ReadBytes(Object("Harbour.iff"));
    window->EditSelected();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("My Paintings|\"Harbour.iff\" was not changed: "))
        << messages[0];
    EXPECT_EQ(ReadBytes(Object("Harbour.iff")), before);
    // After the refusal the entry is read again and is now unreadable, which also disables edit.
    EXPECT_FALSE(window->Entry(window->SelectedRow())->Readable());
    EXPECT_FALSE(Action(*window, "edit")->isEnabled());
}

TEST_F(MyPaintingsTest, DuplicateMakesANewFileWithANewIdentifierUnderAFreeName)
{
    const std::vector<uint8_t> source = ReadBytes(Object("Harbour.iff"));
    auto window = Window();
    // The first copy takes "copy" and the second "copy 2". FinishReading is needed because a new
    // row is read after it appears.
    for (const char* copy : {"Harbour copy.iff", "Harbour copy 2.iff"}) {
        SCOPED_TRACE(copy);
        window->Select(RowOf(*window, "Harbour.iff"));
        window->DuplicateSelected();
        ASSERT_TRUE(fs::exists(Object(copy)));
        EXPECT_EQ(window->List().currentItem()->text(MyPaintingsDlg::FileColumn).toStdString(), copy);
        window->FinishReading();
        ASSERT_TRUE(window->Entry(window->SelectedRow()));
        EXPECT_EQ(window->Entry(window->SelectedRow())->title, "Harbour at dusk");
        const uint32_t identifier = ObjectIdentifier(Object(copy));
        EXPECT_NE(identifier, 0u);
        EXPECT_NE(identifier, kSaved[0].identifier);
    }
    // Each copy gets a new non-zero identifier, different from its source's and from the other
    // copy's.
    EXPECT_NE(ObjectIdentifier(Object("Harbour copy.iff")), ObjectIdentifier(Object("Harbour copy 2.iff")));
    // Three paintings plus two copies.
    EXPECT_EQ(window->Rows(), 5);
    EXPECT_EQ(ReadBytes(Object("Harbour.iff")), source);

    struct Name {
        const char* file;
        const char* copy;
    };
    // "Tower copy.iff" is taken, so Tower's copy becomes "copy 2".
    std::ofstream(Object("Tower copy.iff")) << "taken";
    // The game tells no case apart: a copy named so would take the place of this one.
    std::ofstream(Object("MEADOW COPY.IFF")) << "taken";
    // CopyFileName only computes names, so LOUD.IFF and plain need not exist. An upper-case
    // extension comes back as ".iff", a name without one gets ".iff", and "Meadow copy.iff" is
    // refused because MEADOW COPY.IFF matches it without case.
    for (const Name& n : {Name{"Tower.iff", "Tower copy 2.iff"}, Name{"LOUD.IFF", "LOUD copy.iff"},
                          Name{"plain", "plain copy.iff"}, Name{"Meadow.iff", "Meadow copy 2.iff"}})
        EXPECT_EQ(exporter::CopyFileName(objects.string(), n.file), n.copy) << n.file;
}

TEST_F(MyPaintingsTest, TrashAsksFirstAndMovesTheFileToTheDesktopsTrash)
{
    auto window = Window();
    std::vector<std::string> questions;
    platform::MessageResult answer = platform::MessageResult::No;
    platform::SetMessageHandler([&](const platform::MessageRequest& request) {
        questions.push_back(request.text);
        return answer;
    });
    window->Select(RowOf(*window, "meadow.iff"));
    // Answered No: the file and its row stay.
    window->TrashSelected();
    EXPECT_TRUE(fs::exists(Object("meadow.iff")));
    EXPECT_EQ(window->Rows(), 3);

    answer = platform::MessageResult::Yes;
    window->TrashSelected();
    EXPECT_FALSE(fs::exists(Object("meadow.iff")));
    EXPECT_TRUE(fs::exists(folder / "data/Trash/files/meadow.iff"));
    EXPECT_EQ(window->Rows(), 2);
    // Both tries ask the same question, naming the title and then the file.
    EXPECT_EQ(questions, std::vector<std::string>(2, "Move \"Meadow\" (meadow.iff) to the trash?"));
}

// Without the user's data folder the trash goes where it belongs, made with it; where it cannot
// be made the file stays and the player is told. Never does a file go into the folder the
// program runs in.
TEST_F(MyPaintingsTest, TrashMakesTheUsersDataFolderAndNeverUsesTheCurrentOne)
{
    // A plain file, so "plain file/data" can never be made as a folder.
    std::ofstream(folder / "plain file") << "not a folder";
    struct Case {
        const char* name;
        fs::path data;
        bool trashed;
    };
    const Case cases[] = {
        {"missing", folder / "new data", true},
        {"impossible", folder / "plain file/data", false},
    };
    const fs::path running = folder / "running";
    fs::create_directories(running);
    // Work happens in an empty folder, which must stay empty whether or not the trash can be made.
    fs::current_path(running);
    std::vector<std::string> told;
    platform::SetMessageHandler([&](const platform::MessageRequest& request) {
        told.push_back(request.text);
        return platform::MessageResult::Yes;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        // Set before the window is built, one data folder per case. "new data" does not exist yet
        // and gets made; the other cannot be made.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(c.data.string()));
        auto window = Window();
        window->Select(RowOf(*window, "Tower.iff"));
        window->TrashSelected();
        EXPECT_EQ(fs::exists(c.data / "Trash/files/Tower.iff"), c.trashed);
        EXPECT_EQ(fs::exists(Object("Tower.iff")), !c.trashed);
        EXPECT_EQ(window->Rows(), c.trashed ? 2 : 3);
        // Two messages when the trash fails: the question, then the refusal.
        EXPECT_EQ(told.size(), c.trashed ? 1u : 2u);  // the question, and a refusal
        EXPECT_TRUE(fs::is_empty(running));
        if (c.trashed)
            fs::copy_file(c.data / "Trash/files/Tower.iff", Object("Tower.iff"));
    }
}

// Titles and descriptions come from files: they are shown as text, never as markup.
TEST_F(MyPaintingsTest, MarkupInAFileIsShownAsText)
{
    // The title and description written into the file carry markup.
    ASSERT_TRUE(saved::SetTitle(Object("Harbour.iff"), "<b>Bold</b>"));
    ASSERT_TRUE(saved::SetDescription(Object("Harbour.iff"), "<img src=\"x.png\">"));
    auto window = Window();
    window->Select(RowOf(*window, "Harbour.iff"));
    const QTreeWidgetItem* item = window->List().currentItem();
    EXPECT_EQ(item->text(MyPaintingsDlg::TitleColumn), "<b>Bold</b>");
    // The description appears in the title's tooltip with < escaped as &lt;, so the tooltip shows
    // the tag as text.
    EXPECT_TRUE(item->toolTip(MyPaintingsDlg::TitleColumn).contains("&lt;img")) << item->toolTip(1).toStdString();

    // The real message box, answered No as soon as it shows.
    platform::SetMessageHandler(nullptr);
    std::optional<Qt::TextFormat> format;
    QString shown;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                format = box->textFormat();
                shown = box->text();
                box->button(QMessageBox::No)->click();
            }
    });
    window->TrashSelected();
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, "Move \"<b>Bold</b>\" (Harbour.iff) to the trash?");
    EXPECT_TRUE(fs::exists(Object("Harbour.iff")));
}

TEST_F(MyPaintingsTest, TheChosenFolderIsRememberedWhileItExists)
{
    const fs::path other = folder / "other";
    fs::create_directories(other);
    CopyPaintingsTo(other);
    auto window = Window();
    window->SetFolder(other.string());
    EXPECT_EQ(window->Rows(), 3);
    // With no choice given, the folder set last is returned while it exists; once removed, it is
    // no longer returned.
    EXPECT_EQ(app::MyPaintingsFolder({}), other.string());
    fs::remove_all(other);
    EXPECT_NE(app::MyPaintingsFolder({}), other.string());
}

std::vector<std::string> ListedFiles(MyPaintingsDlg& window)
{
    std::vector<std::string> files;
    for (int row = 0; row < window.Rows(); ++row)
        files.push_back(window.List().topLevelItem(row)->text(MyPaintingsDlg::FileColumn).toStdString());
    return files;
}

// Newest first; then as the column clicked says, a price and a date as numbers.
TEST_F(MyPaintingsTest, RowsSortNewestFirstThenByTheColumnClicked)
{
    const auto now = fs::file_time_type::clock::now();
    // Times set so that newest first is Harbour, meadow, Tower.
    fs::last_write_time(Object("Tower.iff"), now - std::chrono::hours(48));
    fs::last_write_time(Object("meadow.iff"), now - std::chrono::hours(24));
    fs::last_write_time(Object("Harbour.iff"), now);
    auto window = Window();
    using Files = std::vector<std::string>;
    EXPECT_EQ(ListedFiles(*window), (Files{"Harbour.iff", "meadow.iff", "Tower.iff"}));

    struct Case {
        MyPaintingsDlg::Column column;
        Qt::SortOrder order;
        Files files;
    };
    // Prices sort as numbers (0 < 250 < 15000, where text would put "15000" before "250"). File
    // names sort without case: a plain byte order would put "Tower" before "meadow". Date
    // ascending is oldest first.
    const Case cases[] = {
        {MyPaintingsDlg::PriceColumn, Qt::AscendingOrder, {"meadow.iff", "Harbour.iff", "Tower.iff"}},
        {MyPaintingsDlg::PriceColumn, Qt::DescendingOrder, {"Tower.iff", "Harbour.iff", "meadow.iff"}},
        {MyPaintingsDlg::FileColumn, Qt::AscendingOrder, {"Harbour.iff", "meadow.iff", "Tower.iff"}},
        {MyPaintingsDlg::TitleColumn, Qt::DescendingOrder, {"Tower.iff", "meadow.iff", "Harbour.iff"}},
        {MyPaintingsDlg::DateColumn, Qt::AscendingOrder, {"Tower.iff", "meadow.iff", "Harbour.iff"}},
    };
    // Selected once, before every sort, to check that the selection follows its row.
    window->Select(RowOf(*window, "meadow.iff"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.order);
        window->List().sortByColumn(c.column, c.order);
        EXPECT_EQ(ListedFiles(*window), c.files);
        // The rows' files and entries stay together, and the selection with its painting.
        for (int row = 0; row < window->Rows(); ++row)
            EXPECT_EQ(window->Entry(row)->fileName, c.files[row]);
        EXPECT_EQ(window->Entry(window->SelectedRow())->fileName, "meadow.iff");
    }
}

TEST_F(MyPaintingsTest, AFolderWithNothingToListSaysWhyInPlaceOfTheList)
{
    fs::create_directories(folder / "empty");
    std::ofstream(folder / "empty/notes.txt") << "not a painting";
    struct Case {
        fs::path folder;
        const char* hint;
    };
    const Case cases[] = {
        {folder / "empty", "There are no paintings in \"%1\" yet.\n\nMake one with Start on the start screen"},
        {folder / "gone", "The folder \"%1\" does not exist. Choose another with Folder..."},
        {objects / "Tower.iff", "\"%1\" is not a folder. Choose a folder with Folder..."},
    };
    auto window = Window();
    EXPECT_TRUE(window->Hint().isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        window->SetFolder(c.folder.string());
        const QString expected = QString(c.hint).arg(QString::fromStdString(c.folder.string()));
        EXPECT_TRUE(window->Hint().startsWith(expected)) << window->Hint().toStdString();
        EXPECT_EQ(window->Rows(), 0);
        for (const char* action : {"edit", "duplicate", "trash", "show"})
            EXPECT_FALSE(Action(*window, action)->isEnabled()) << action;
    }
    window->SetFolder(objects.string());
    EXPECT_TRUE(window->Hint().isEmpty());
    EXPECT_EQ(window->Rows(), 3);
}

// Enter and a double click edit, Delete asks to trash, F5 lists again keeping the selection,
// Esc closes.
TEST_F(MyPaintingsTest, TheKeysAndTheMouseDoWhatADesktopWindowDoes)
{
    int catalogs = 0;
    // Every catalog dialog is counted and rejected, so no edit is written; every message box is
    // answered No.
    auto window = Window([&](QDialog&) { return ++catalogs, int(QDialog::Rejected); });
    std::vector<std::string> questions;
    platform::SetMessageHandler([&](const platform::MessageRequest& request) {
        questions.push_back(request.text);
        return platform::MessageResult::No;
    });
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTreeWidget& list = window->List();
    EXPECT_TRUE(list.hasFocus());
    window->Select(RowOf(*window, "meadow.iff"));

    // Return edits once. The single click only selects, and the double click edits a second time.
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(catalogs, 1);
    const QRect row = list.visualItemRect(list.currentItem());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(catalogs, 2);

    // A click on a button leaves the keys with the list.
    QTest::mouseClick(Action(*window, "duplicate"), Qt::LeftButton);
    EXPECT_TRUE(list.hasFocus());
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(questions, std::vector<std::string>{"Move \"Meadow\" (meadow copy.iff) to the trash?"});

    fs::copy_file(Object("Tower.iff"), Object("Another.iff"));
    // F5 lists again: three paintings, the copy and Another.iff. The selection is kept by file
    // name.
    QTest::keyClick(&list, Qt::Key_F5);
    EXPECT_EQ(window->Rows(), 5);
    EXPECT_EQ(list.currentItem()->text(MyPaintingsDlg::FileColumn), "meadow copy.iff");

    QTest::keyClick(&list, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fs::exists(Object("meadow copy.iff")));
}

// Another program changed the folder while the window was behind: back in front, it shows.
TEST_F(MyPaintingsTest, BackInFrontItListsWhatChangedMeanwhile)
{
    auto window = Window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Select(RowOf(*window, "Tower.iff"));
    // Another window takes the front, so the file added next happens while My Paintings is behind.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    fs::copy_file(Object("Harbour.iff"), Object("Harbour again.iff"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // One more row, and the selection stays on Tower.iff.
    EXPECT_EQ(window->Rows(), 4);
    EXPECT_EQ(window->List().currentItem()->text(MyPaintingsDlg::FileColumn), "Tower.iff");
}

TEST_F(MyPaintingsTest, TheWindowOpensAtTheSizeItWasClosedAt)
{
    // 780×480 is the size with nothing remembered. accept() stores the current size, and the next
    // window opens at it.
    EXPECT_EQ(Window()->size(), QSize(780, 480));
    {
        auto window = Window();
        window->resize(760, 520);
        window->accept();
    }
    EXPECT_EQ(Window()->size(), QSize(760, 520));
    // What a hand-edited settings file may hold: the size it cannot use is not taken.
    for (const char* width : {"99999999999999", "wide", "-5", "10"}) {
        ASSERT_TRUE(platform::WriteProfileString("My Paintings", "Width", width));
        EXPECT_EQ(Window()->size(), QSize(780, 480)) << width;
    }
}

// The real main window: My Paintings from the start screen, a price changed, the file on disk
// has it.
TEST_F(MyPaintingsTest, TheWizardOpensItFromTheStartScreen)
{
    const fs::path root = folder / "installation";
    ASSERT_TRUE(LayOutWizardInstallation(root));
    const fs::path gameObjects = root / "game/GameData/UserObjects";
    CopyPaintingsTo(gameObjects);

    std::string listed;
    auto wizard = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(QDir::currentPath().toStdString()));
    // The runner opens My Paintings, records its folder and edits Tower.iff. The catalog dialog is
    // answered with price 4321, and any other dialog is rejected.
    wizard->SetDialogRunner([&](QDialog& dialog) {
        if (auto* window = qobject_cast<MyPaintingsDlg*>(&dialog)) {
            listed = window->Folder();
            window->FinishReading();
            window->Select(RowOf(*window, "Tower.iff"));
            window->EditSelected();
            return int(QDialog::Accepted);
        }
        if (qobject_cast<CCatalogDlg*>(&dialog))
            return AnswerCatalog(dialog, {QString("4321"), {}});
        return int(QDialog::Rejected);
    });
    wizard->show();
    wizard->Tick();
    ASSERT_TRUE(wizard->Screen().IsElementVisible(screen::ElementId::MyPaintingsUp));
    const screen::ScreenElement& button = wizard->Screen().Element(screen::ElementId::MyPaintingsUp);
    QTest::mouseClick(wizard.get(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(button.x + button.width / 2, button.y + button.height / 2));

    EXPECT_EQ(fs::path(listed), gameObjects);
    EXPECT_EQ(saved::DescribePainting((gameObjects / "Tower.iff").string()).price, 4321);
    // After My Paintings closes, the wizard is still on its start step.
    EXPECT_EQ(wizard->CurrentStep(), app::Step::Start);
    // Released here, while the installation folder still exists.
    wizard.reset();
}

// Edit refuses a title the game cannot store and names the character; the file never gets "?".
TEST_F(MyPaintingsTest, AnEditNeverTurnsACharacterIntoAQuestionMark)
{
    bool stayedOpen = false;
    // The first title holds characters the game cannot store, and accept() leaves the dialog
    // unaccepted. The second title, with é, is taken.
    auto window = Window([&](QDialog& dialog) {
        auto* title = dialog.findChild<QLineEdit*>(QString::number(CCatalogDlg::kTitleField));
        title->setText(QString::fromUtf8("Tower \u65e5\u672c \u20ac"));
        dialog.accept();
        stayedOpen = dialog.result() != QDialog::Accepted;
        title->setText(QString::fromUtf8("Tower \u00e9t\u00e9"));
        dialog.accept();
        return dialog.result();
    });
    window->Select(RowOf(*window, "Tower.iff"));
    window->EditSelected();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.size(), 1u);
    // One message names the first refused character and its code point; the later € gets no
    // message of its own.
    EXPECT_NE(messages[0].find("The title holds \u65e5 (U+65E5)"), std::string::npos) << messages[0];
    // é is stored as the single byte 0xE9.
    EXPECT_EQ(saved::DescribePainting(Object("Tower.iff")).title, "Tower \xe9t\xe9");
}

}  // namespace

namespace {

// The views beside the list: the selected painting's sheet, its green picture seen; a damaged
// painting shows why there is nothing to see.
TEST_F(MyPaintingsTest, TheSelectedPaintingIsShownFromEveryDirectionBesideTheList)
{
    const std::vector<uint8_t> whole = ReadBytes(Object("Harbour.iff"));
    std::ofstream(Object("cut.iff"), std::ios::binary)
        .write(reinterpret_cast<const char*>(whole.data()), std::streamsize(whole.size() / 2));
    auto window = Window();
    auto* views = window->findChild<app::PaintingViewsPane*>("views");
    ASSERT_NE(views, nullptr);
    window->Select(RowOf(*window, "Harbour.iff"));
    const QImage sheet = views->Sheet();
    ASSERT_FALSE(sheet.isNull()) << views->Words().toStdString();
    const foundation::Refusable<QImage> drawn = saved::PaintingViewSheet(Object("Harbour.iff"));
    ASSERT_TRUE(drawn);
    // The pane shows exactly the sheet that PaintingViewSheet draws for the file.
    EXPECT_EQ(sheet, *drawn);
    int green = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            const QColor c = sheet.pixelColor(x, y);
            // Pixels with green above 150 and red and blue below 90 count as the green front; more
            // than 1000 are required.
            green += c.green() > 150 && c.red() < 90 && c.blue() < 90;
        }
    EXPECT_GT(green, 1000);

    window->Select(RowOf(*window, "cut.iff"));
    // For the cut file the pane has no sheet and shows words instead.
    EXPECT_TRUE(views->Sheet().isNull());
    EXPECT_TRUE(views->Words().startsWith("No views to show")) << views->Words().toStdString();
}

}  // namespace
