/*
 * Tests the per-user program folder, which mirrors an installation's data as links, or as copies
 * where earlier starts copied, and keeps a record of what it placed. The planning functions are
 * checked first without touching disk: they take the installed entries, the record from the last
 * start and what now stands in the folder, and return the steps to run plus the record to keep.
 * The record's text form is checked by a round trip. A fixture then builds a fake installation
 * prefix in a temporary folder and runs PrepareUserFolder and RemoveDanglingLinks on real files.
 * The last test covers how UserProgramFolder is found from HOME and XDG_DATA_HOME.
 */
#include "platform/system/UserProgramFolder.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::FolderStep;
using platform::InstalledEntry;
using platform::PlacedEntry;
using platform::PresentEntry;

namespace {

// --- The plan ---

const InstalledEntry kStyle{"Classic.PCS", "/usr/share/pictoria/Classic.PCS", 100};
// The stamps 100 and 200 are what a recorded copy's stamp is compared against when deciding
// whether the copy is stale.
const InstalledEntry kTextures{"Textures", "/usr/share/pictoria/Textures", 200};

// A record entry for a link takes its stamp from the installed entry. An empty source means the
// installed one, so a case can record a link that was made into an older location.
PlacedEntry Linked(const InstalledEntry& entry, std::string source = {})
{
    return {entry.name, source.empty() ? entry.source : source, entry.stamp, false};
}
// A record entry for a copy keeps the stamp it was made from. A stamp below the installed one,
// such as 99 against 100, marks the copy as stale.
PlacedEntry Copied(const InstalledEntry& entry, std::int64_t stamp, std::string source = {})
{
    return {entry.name, source.empty() ? entry.source : source, stamp, true};
}
// A symlink standing in the folder, with the target it points at.
PresentEntry LinkTo(const std::string& target) { return {PresentEntry::Link, target}; }
// Anything in the folder that is not a link, such as a regular file or a real folder.
const PresentEntry kRealFile{PresentEntry::Other, {}};

TEST(PlanUserFolder, LinksWhatIsMissingAndNeverTouchesTheUsersOwnFiles)
{
    // record is what was placed at the last start, present is what stands in the folder now keyed
    // by name, and steps and newRecord are what the plan must return.
    struct Case {
        const char* name;
        std::vector<PlacedEntry> record;
        std::map<std::string, PresentEntry> present;
        std::vector<FolderStep> steps;
        std::vector<PlacedEntry> newRecord;
    };
    // The place Classic.PCS had before the installation moved; cases use it as the stale source of
    // a recorded link or copy.
    const std::string oldStyle = "/opt/old/share/pictoria/Classic.PCS";
    // An entry counts as ours only when it is in the record. A link that already points at the
    // installed source is adopted into the record, while a link elsewhere or a real file that is
    // not recorded is never touched and never recorded.
    const Case cases[] = {
        {"first start: everything linked",
         {},
         {},
         {{FolderStep::Link, kStyle.name, kStyle.source}, {FolderStep::Link, kTextures.name, kTextures.source}},
         {Linked(kStyle), Linked(kTextures)}},
        {"up to date: nothing to do",
         {Linked(kStyle), Linked(kTextures)},
         {{kStyle.name, LinkTo(kStyle.source)}, {kTextures.name, LinkTo(kTextures.source)}},
         {},
         {Linked(kStyle), Linked(kTextures)}},
        {"right link not yet recorded: recorded",
         {},
         {{kStyle.name, LinkTo(kStyle.source)}, {kTextures.name, LinkTo(kTextures.source)}},
         {},
         {Linked(kStyle), Linked(kTextures)}},
        {"installation moved: our link follows",
         {Linked(kStyle, oldStyle), Linked(kTextures)},
         {{kStyle.name, LinkTo(oldStyle)}, {kTextures.name, LinkTo(kTextures.source)}},
         {{FolderStep::Link, kStyle.name, kStyle.source}},
         {Linked(kStyle), Linked(kTextures)}},
        {"link of ours deleted by the user: made again",
         {Linked(kStyle), Linked(kTextures)},
         {{kTextures.name, LinkTo(kTextures.source)}},
         {{FolderStep::Link, kStyle.name, kStyle.source}},
         {Linked(kStyle), Linked(kTextures)}},
        {"user's own link and file under installed names: left alone",
         {},
         {{kStyle.name, LinkTo("/home/me/MyClassic.PCS")}, {kTextures.name, kRealFile}},
         {},
         {}},
        {"our link replaced by a file of the user's: left alone and forgotten",
         {Linked(kStyle), Linked(kTextures)},
         {{kStyle.name, kRealFile}, {kTextures.name, LinkTo(kTextures.source)}},
         {},
         {Linked(kTextures)}},
        {"our copy still current: kept",
         {Copied(kStyle, 100), Linked(kTextures)},
         {{kStyle.name, kRealFile}, {kTextures.name, LinkTo(kTextures.source)}},
         {},
         {Copied(kStyle, 100), Linked(kTextures)}},
        {"our copy older than the installation: refreshed",
         {Copied(kStyle, 99), Linked(kTextures)},
         {{kStyle.name, kRealFile}, {kTextures.name, LinkTo(kTextures.source)}},
         {{FolderStep::Refresh, kStyle.name, kStyle.source}},
         {Copied(kStyle, 100), Linked(kTextures)}},
        {"our copy from a moved installation: refreshed",
         {Copied(kStyle, 100, oldStyle), Linked(kTextures)},
         {{kStyle.name, kRealFile}, {kTextures.name, LinkTo(kTextures.source)}},
         {{FolderStep::Refresh, kStyle.name, kStyle.source}},
         {Copied(kStyle, 100), Linked(kTextures)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps come out in the order of the installed list, so the expected vectors list
        // Classic.PCS before Textures.
        const platform::FolderPlan plan = platform::PlanUserFolder({kStyle, kTextures}, c.record, c.present);
        EXPECT_EQ(plan.steps, c.steps);
        EXPECT_EQ(plan.record, c.newRecord);
    }
}

// Record entries the installation no longer has are all dropped from the record. Only one that is
// still our link to its recorded source gets a Remove step; a copy, or a name the user has
// replaced with a file, is just forgotten.
TEST(PlanUserFolder, DropsOnlyLinksOfOursToEntriesTheInstallationNoLongerHas)
{
    const PlacedEntry oldLink{"Old.PCS", "/usr/share/pictoria/Old.PCS", 5, false};
    const PlacedEntry oldCopy{"OldFolder", "/usr/share/pictoria/OldFolder", 5, true};
    const PlacedEntry replacedLink{"Gone.PCS", "/usr/share/pictoria/Gone.PCS", 5, false};
    const std::map<std::string, PresentEntry> present = {
        {kStyle.name, LinkTo(kStyle.source)},
        {oldLink.name, LinkTo(oldLink.source)},
        {oldCopy.name, kRealFile},
        {replacedLink.name, kRealFile},
        {"Mine.PCS", LinkTo("/usr/share/pictoria/Mine.PCS")},  // the user's: not in the record
    };
    const platform::FolderPlan plan =
        platform::PlanUserFolder({kStyle}, {Linked(kStyle), oldLink, oldCopy, replacedLink}, present);
    // A Remove step carries no source.
    EXPECT_EQ(plan.steps, (std::vector<FolderStep>{{FolderStep::Remove, oldLink.name, {}}}));
    EXPECT_EQ(plan.record, std::vector<PlacedEntry>{Linked(kStyle)});
}

TEST(PlanDanglingLinkRemoval, RemovesOnlyOurLinksWhoseTargetIsGone)
{
    // The third field marks the link's target as missing.
    const PresentEntry dangling{PresentEntry::Link, kStyle.source, true};
    const PresentEntry danglingElsewhere{PresentEntry::Link, "/home/me/gone.PCS", true};
    struct Case {
        const char* name;
        PlacedEntry placed;
        std::optional<PresentEntry> present;  // nothing: nothing stands there
        bool removed;
    };
    // Only a recorded link (not a copy) that still points at its recorded source and whose target
    // is gone is removed; every other case leaves both the folder and the record as they were.
    const Case cases[] = {
        {"our link into the removed installation", Linked(kStyle), dangling, true},
        {"our link, target still there", Linked(kStyle), LinkTo(kStyle.source), false},
        {"link pointed elsewhere by the user, dangling too", Linked(kStyle), danglingElsewhere, false},
        {"our copy", Copied(kStyle, 100), kRealFile, false},
        {"a file of the user's under our name", Linked(kStyle), kRealFile, false},
        {"already gone", Linked(kStyle), std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, PresentEntry> present;
        // With no present entry the name is simply absent from the map.
        if (c.present)
            present[c.placed.name] = *c.present;
        // Textures is recorded but nothing stands under its name; it stays in the record in every
        // case, as does the placed entry in the already-gone case.
        const platform::FolderPlan plan = platform::PlanDanglingLinkRemoval({c.placed, Linked(kTextures)}, present);
        if (c.removed) {
            EXPECT_EQ(plan.steps, (std::vector<FolderStep>{{FolderStep::Remove, c.placed.name, {}}}));
            EXPECT_EQ(plan.record, std::vector<PlacedEntry>{Linked(kTextures)});
        } else {
            EXPECT_EQ(plan.steps, std::vector<FolderStep>{});
            EXPECT_EQ(plan.record, (std::vector<PlacedEntry>{c.placed, Linked(kTextures)}));
        }
    }
}

TEST(PlacedRecord, ReadsBackWhatItWroteAndDropsDamagedLines)
{
    // A negative stamp and a source with a space in it must both survive the round trip.
    const std::vector<PlacedEntry> record = {
        {"Classic.PCS", "/usr/share/pictoria/Classic.PCS", 1734000000123456789, false},
        {"Textures", "/home/me/my prefix/share/pictoria/Textures", -5, true},
    };
    EXPECT_EQ(platform::ParsePlacedRecord(platform::FormatPlacedRecord(record)), record);

    // Each line holds kind (link or copy), name, source and stamp, separated by tabs. A bad line
    // is skipped on its own, the good lines around it are kept, and a final line without a line
    // end is still read.
    const std::string damaged = "link\tA\t/a\t1\n"
                                "link\tB\t/b\n"        // a field short
                                "move\tC\t/c\t1\n"     // no such kind
                                "copy\tD\t/d\tsoon\n"  // no stamp
                                "link\t\t/e\t1\n"      // no name
                                "copy\tF\t/f\t2";      // last line without its line end
    EXPECT_EQ(platform::ParsePlacedRecord(damaged),
              (std::vector<PlacedEntry>{{"A", "/a", 1, false}, {"F", "/f", 2, true}}));

    // A name that cannot be written back is not remembered (so it is never removed later).
    EXPECT_EQ(platform::FormatPlacedRecord({{"Odd\tname", "/x", 1, false}, {"Ok", "/line\nbreak", 1, false}}), "");
}

// --- The folder on disk ---

class UserFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means the temporary folder could not be made; the ASSERT ends SetUp so the
        // test does not run against the wrong place.
        ASSERT_FALSE(m_temp.Path().empty());
        root = m_temp.Path();
        prefix = root / "prefix";
        user = root / "home/pictoria";
        // The install layout comes from the build's relative folder names, so the fake prefix
        // matches what FindInstallation expects to see.
        Write(prefix / PICTORIA_INSTALL_BINDIR / "Pictoria", "program");
        Write(Data() / "Classic.PCS", "[Style]\n");
        Write(Data() / "Classic/Picture.x", "mesh");
        Write(Data() / "Textures/Oak.bmp", "oak");
        Write(Data() / "readme.html", "<p>read me</p>");
        // A dot file in the data folder, which the first-start test expects not to appear in the
        // user folder.
        Write(Data() / ".hidden", "not offered");
        // The codec library sits in the library folder, not with the data, yet the first-start
        // test expects it in the user folder as well.
        Write(prefix / PICTORIA_INSTALL_LIBRARYDIR / "libpixlode.so", "codec");
    }

    fs::path Data() const { return prefix / PICTORIA_INSTALL_DATADIR; }

    static void Write(const fs::path& path, const std::string& bytes)
    {
        // Making the parent folders first lets one call write nested paths such as
        // Classic/Picture.x.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const fs::path& path)
    {
        // If the file cannot be opened, the stream yields nothing and Read returns an empty
        // string, so the comparison fails rather than the test crashing.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    platform::Installation Installed() const
    {
        const std::optional<platform::Installation> found =
            platform::FindInstallation(prefix / PICTORIA_INSTALL_BINDIR);
        // On failure a default Installation is returned, so PrepareUserFolder's result, rather
        // than this helper, reports the problem.
        return found ? *found : platform::Installation{};
    }

    TempFolder m_temp{"pictoria-userfolder"};
    fs::path root, prefix, user;
};

TEST_F(UserFolderTest, AnInstallationIsFoundFromItsBinFolderOnly)
{
    EXPECT_TRUE(platform::FindInstallation(prefix / PICTORIA_INSTALL_BINDIR));
    // The install folder macro is a string literal, so it joins the literals beside it; the
    // trailing slash must not stop the bin folder from being recognised.
    EXPECT_TRUE(platform::FindInstallation(prefix.string() + "/" PICTORIA_INSTALL_BINDIR "/"));
    // The build's program folder holds programs and data together.
    Write(root / "build/program/Pictoria", "program");
    Write(root / "build/program/Classic.PCS", "[Style]\n");
    // A folder holding the program and its data side by side is not taken as an installation.
    EXPECT_FALSE(platform::FindInstallation(root / "build/program"));
    // A bin folder without installed data beside it.
    Write(root / "other/bin/Pictoria", "program");
    EXPECT_FALSE(platform::FindInstallation(root / "other/bin"));
}

TEST_F(UserFolderTest, FirstStartLinksTheInstalledDataAndTheCodecLibrary)
{
    ASSERT_TRUE(platform::PrepareUserFolder(Installed(), user));

    EXPECT_EQ(Read(user / "Classic.PCS"), "[Style]\n");
    EXPECT_EQ(Read(user / "Classic/Picture.x"), "mesh");
    EXPECT_EQ(Read(user / "Textures/Oak.bmp"), "oak");
    EXPECT_EQ(Read(user / "libpixlode.so"), "codec");
    // Textures is a link to the installed folder, so the nested files read above are reached
    // through it.
    EXPECT_EQ(fs::read_symlink(user / "Textures"), Data() / "Textures");
    // symlink_status is used so that even a dangling link under the hidden name would count as
    // present.
    EXPECT_FALSE(fs::exists(fs::symlink_status(user / ".hidden")));
    // The folder itself stays the user's: the run log can be written there.
    Write(user / "PICT_Log.txt", "Log Started\r\n");
    // A new file written into the user folder lands as a regular file, not through a link into the
    // installation.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(user / "PICT_Log.txt")));
}

TEST_F(UserFolderTest, FollowsTheInstallationAndKeepsTheUsersFiles)
{
    ASSERT_TRUE(platform::PrepareUserFolder(Installed(), user));
    Write(user / "Mine.PCS", "my own style");
    Write(user / "PICT_Log.txt", "log");
    // The user's own link is not in the record, so later starts must leave it as it is.
    fs::create_symlink(root / "elsewhere", user / "MyLink");

    // The installation changes: a style is added and the readme removed.
    Write(Data() / "Modern.PCS", "[Style]\nModern\n");
    fs::remove(Data() / "readme.html");
    // The second start links the new style and removes the link whose installed file has gone.
    ASSERT_TRUE(platform::PrepareUserFolder(Installed(), user));

    EXPECT_EQ(Read(user / "Modern.PCS"), "[Style]\nModern\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(user / "readme.html")));
    EXPECT_EQ(Read(user / "Mine.PCS"), "my own style");
    EXPECT_EQ(Read(user / "PICT_Log.txt"), "log");
    EXPECT_EQ(fs::read_symlink(user / "MyLink"), root / "elsewhere");

    // Moved to another prefix: the links follow it.
    const fs::path moved = root / "moved";
    fs::rename(prefix, moved);
    // prefix is updated so that Installed() and Data() look in the moved place.
    prefix = moved;
    ASSERT_TRUE(platform::PrepareUserFolder(Installed(), user));
    // The recorded link now points into the moved prefix.
    EXPECT_EQ(fs::read_symlink(user / "Classic.PCS"), Data() / "Classic.PCS");
    EXPECT_EQ(Read(user / "libpixlode.so"), "codec");
}

TEST_F(UserFolderTest, RefreshesItsOwnCopiesWithoutLosingFilesAddedToThem)
{
    // Where links were refused, earlier starts copied; such a copy is brought up to date.
    Write(user / "Textures/Oak.bmp", "old oak");
    Write(user / "Textures/Mine.bmp", "my texture");
    // The record is written by hand, claiming Textures as our copy with a stamp of 1, which the
    // test expects to be treated as stale and refreshed.
    Write(user / platform::kPlacedRecordName, "copy\tTextures\t" + (Data() / "Textures").string() + "\t1\n");

    ASSERT_TRUE(platform::PrepareUserFolder(Installed(), user));

    // A refreshed copy stays a real folder and is not swapped for a link.
    EXPECT_FALSE(fs::is_symlink(user / "Textures"));
    EXPECT_EQ(Read(user / "Textures/Oak.bmp"), "oak");
    EXPECT_EQ(Read(user / "Textures/Mine.bmp"), "my texture");
    const auto record = platform::ParsePlacedRecord(Read(user / platform::kPlacedRecordName));
    const auto textures = std::find_if(record.begin(), record.end(), [](auto& e) { return e.name == "Textures"; });
    ASSERT_NE(textures, record.end());
    EXPECT_TRUE(textures->copied);
    // After the refresh the record carries a stamp other than 1.
    EXPECT_NE(textures->stamp, 1);
}

TEST_F(UserFolderTest, AfterTheInstallationIsRemovedOnlyItsLinksGo)
{
    ASSERT_TRUE(platform::PrepareUserFolder(Installed(), user));
    Write(user / "Mine.PCS", "my own style");
    Write(user / "PICT_Log.txt", "log");
    // A dangling link of the user's own is not in the record, so it must survive the cleanup even
    // though its target is missing.
    fs::create_symlink(root / "nowhere", user / "MyDanglingLink");

    // Removing the whole prefix leaves every link we placed dangling.
    fs::remove_all(prefix);
    EXPECT_TRUE(platform::RemoveDanglingLinks(user));

    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(user))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // Only the user's three entries remain; the record file is not among them either.
    EXPECT_EQ(left, (std::vector<std::string>{"Mine.PCS", "MyDanglingLink", "PICT_Log.txt"}));
    EXPECT_EQ(Read(user / "Mine.PCS"), "my own style");

    // Nothing of ours left, nothing more to do; a folder that is not there stays so.
    EXPECT_TRUE(platform::RemoveDanglingLinks(user));
    EXPECT_TRUE(platform::RemoveDanglingLinks(root / "never-made"));
    EXPECT_FALSE(fs::exists(root / "never-made"));
}

TEST_F(UserFolderTest, SaysWhyWhenTheFolderCannotBeMade)
{
    Write(root / "home", "a file where the folder belongs");
    // Done tests false on failure and carries a Reason text that can be shown to the user.
    const foundation::Done prepared = platform::PrepareUserFolder(Installed(), user);
    ASSERT_FALSE(prepared);
    EXPECT_NE(prepared.Reason().find("cannot create the folder"), std::string::npos) << prepared.Reason();
}

TEST(UserProgramFolder, LiesInTheUsersDataFolder)
{
    struct Case {
        const char* dataHome;  // null: not set
        const char* expected;
    };
    // XDG_DATA_HOME is used only when it is set, non-empty and absolute; otherwise the folder
    // falls under HOME/.local/share.
    const Case cases[] = {
        {"/data/me", "/data/me/pictoria"},
        {nullptr, "/home/me/.local/share/pictoria"},
        {"", "/home/me/.local/share/pictoria"},
        {"relative/data", "/home/me/.local/share/pictoria"},  // ignored, as the base directory rules say
    };
    // The old values are copied into strings before any setenv, since setenv may invalidate the
    // pointers getenv returned; the end of the test restores them.
    const char* savedHome = std::getenv("HOME");
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> home = savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
    const std::optional<std::string> data = savedData ? std::optional<std::string>(savedData) : std::nullopt;
    ::setenv("HOME", "/home/me", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
        if (c.dataHome)
            ::setenv("XDG_DATA_HOME", c.dataHome, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(platform::UserProgramFolder(), fs::path(c.expected));
    }
    // A variable that was unset before the test is unset again rather than set to an empty value.
    home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
    data ? ::setenv("XDG_DATA_HOME", data->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
