/*
 * Tests how the game is found and chosen. FindPrefixes and FindInstallations walk the Wine,
 * Lutris, Bottles and Steam folders that a FakeHome lays out. They read each prefix's system.reg
 * for the game's Windows path, map that path to a host folder through the prefix's drive links,
 * and count the paintings in GameData/UserObjects without the readme.txt beside them.
 * ChooseInstallation and FindGame pick one installation from what was found plus the user's
 * settings. ChooseSaveFolder decides where a painting is written, and GameWillSee and
 * InstallationSeeing tell which installation will load it. Each test builds its own FakeHome, so
 * tests share no files.
 */
#include "FakeHome.h"

#include "game/GameChoice.h"
#include "game/Installations.h"
#include "game/WineRegistry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using game::Installation;
using game::PrefixKind;

// The expected shape of one found installation; ExpectInstallations compares by index, so a list
// of these must follow the order FindInstallations returns.
struct Expected {
    PrefixKind kind;
    fs::path prefix;
    fs::path objects;
    std::size_t count;
};

// The size check is an ASSERT so that a wrong count leaves this helper before the loop indexes
// past the shorter vector; every entry must also come from a prefix rather than a setting or a
// pick, and must have an existing objects folder.
void ExpectInstallations(const std::vector<Installation>& found, const std::vector<Expected>& expected)
{
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        // Names the prefix in any failure message below, so a mismatch says which installation it
        // was.
        SCOPED_TRACE(expected[i].prefix.string());
        EXPECT_EQ(found[i].source, game::InstallationSource::Prefix);
        EXPECT_EQ(found[i].kind, expected[i].kind);
        EXPECT_EQ(found[i].prefix, expected[i].prefix);
        EXPECT_EQ(found[i].objectsFolder, expected[i].objects);
        EXPECT_TRUE(found[i].objectsFolderExists);
        EXPECT_EQ(found[i].objectCount, expected[i].count);
    }
}

// One prefix of every kind, each naming its own game folder in its own way.
TEST(GameDiscovery, FindsTheGameInEveryKindOfPrefix)
{
    FakeHome fake;
    const fs::path home = fake.Home();
    // The raw string keeps doubled backslashes, the escaped form system.reg holds; the reader must
    // unescape it, which the windowsPath check at the end confirms.
    const std::string nimos = R"(C:\\Program Files\\Torva\\The Nimos)";

    // A prefix outside home, known only through SetWinePrefix; it is expected first, ahead of
    // ~/.wine.
    const fs::path env = fake.Root() / "env-prefix";
    FakeHome::MakePrefix(env, nimos, "Program Files/Torva/The Nimos", 1);
    fake.SetWinePrefix(env);

    // The default ~/.wine prefix names a different game folder, so its objects folder differs from
    // the rest.
    FakeHome::MakePrefix(home / ".wine", R"(C:\\Games\\Nimos)", "Games/Nimos", 2);

    // Written by Windows in other case than the disk holds.
    const fs::path named = home / ".local/share/wineprefixes/nimos";
    // The registry value is lower case and says (X86), but no game is made under it here; the
    // folder is made on its own with other letter cases, so discovery must match each path
    // component without regard to case and report the case found on disk.
    FakeHome::MakePrefix(named, R"(c:\\PROGRAM FILES (X86)\\torva\\the nimos)");
    FakeHome::MakeGame(named / "drive_c/Program Files (x86)/Torva/The Nimos", 3, "gamedata", "userobjects");

    // Lutris: a prefix named in a game's yml, and one in ~/Games.
    const fs::path lutris = fake.Root() / "lutris prefixes/nimos";
    // This prefix sits outside every searched folder and is found only because the yml below names
    // it; the space in its path checks that the value is read whole.
    FakeHome::MakePrefix(lutris, nimos, "Program Files/Torva/The Nimos", 4);
    FakeHome::Write(home / ".config/lutris/games/the-nimos-1700000000.yml",
                    "game:\n  exe: x.exe\n  prefix: " + lutris.string() + "\nwine: {}\n");
    // A prefix directly under ~/Games counts as Lutris, while the sibling folder without a
    // system.reg must be passed over.
    FakeHome::MakePrefix(home / "Games/nimos", nimos, "Program Files/Torva/The Nimos", 5);
    fs::create_directories(home / "Games/not-a-prefix");

    // Bottles, native and Flatpak; the game on a D: drive through the dosdevices link.
    const fs::path bottle = home / ".local/share/bottles/bottles/Nimos";
    const fs::path secondDisk = fake.Root() / "disk2";
    // The value points at D:, which resolves through the dosdevices/d: link to disk2, outside the
    // prefix, so the expected objects folder is under secondDisk and not drive_c.
    FakeHome::MakePrefix(bottle, R"(D:\\Games\\The Nimos)");
    fs::create_directory_symlink(secondDisk, bottle / "dosdevices/d:");
    FakeHome::MakeGame(secondDisk / "Games/The Nimos", 6);
    const fs::path flatpakBottle = home / ".var/app/com.usebottles.bottles/data/bottles/bottles/Games";
    // %ProgramFiles% must expand to C:\Program Files before mapping; the block below then rewrites
    // this bottle's registry.
    FakeHome::MakePrefix(flatpakBottle, R"(%ProgramFiles%\\The Nimos)", "Program Files/The Nimos", 7);
    {
        // str(2): the expandable form Wine writes for REG_EXPAND_SZ.
        std::string text = FakeHome::Registry(R"(%ProgramFiles%\\The Nimos)", R"(Software\\Wow6432Node\\Torva\\The Nimos)");
        // The text "NIMOS_DATA"= is 13 characters long, so inserting at find + 13 puts str(2):
        // between the = and the opening quote of the value.
        text.replace(text.find("\"NIMOS_DATA\"=") + 13, 0, "str(2):");
        // Replaces the system.reg that MakePrefix wrote, so this bottle's value now sits under the
        // Wow6432Node key and is marked expandable.
        FakeHome::Write(flatpakBottle / "system.reg", text);
    }

    // Proton: the library in Steam's own folder and a second library on another disk.
    const fs::path steam = home / ".local/share/Steam";
    const fs::path library2 = fake.Root() / "disk3/SteamLibrary";
    // Lists Steam's own folder and library2; library2's compatdata is reachable only through this
    // list.
    FakeHome::Write(steam / "steamapps/libraryfolders.vdf",
                    "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + steam.string()
                        + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library2.string() + "\"\n\t}\n}\n");
    fs::create_directories(home / ".steam");
    // ~/.steam/steam leads to the same Steam folder, yet prefix 4000 is expected once, so reaching
    // it twice must not add a copy.
    fs::create_directory_symlink(steam, home / ".steam/steam");
    FakeHome::MakePrefix(steam / "steamapps/compatdata/4000/pfx", nimos, "Program Files/Torva/The Nimos", 8);
    FakeHome::MakePrefix(library2 / "steamapps/compatdata/4001/pfx", nimos, "Program Files/Torva/The Nimos", 9);
    fs::create_directories(library2 / "steamapps/compatdata/228980/pfx");  // no registry: not a prefix
    // Steam under .var/app is the Flatpak install; its prefix must be reported as ProtonFlatpak.
    const fs::path flatpakSteam = home / ".var/app/com.valvesoftware.Steam/.local/share/Steam";
    FakeHome::MakePrefix(flatpakSteam / "steamapps/compatdata/4002/pfx", nimos, "Program Files/Torva/The Nimos", 10);

    // The object counts 1 to 10 give each prefix a distinct count, so a swapped order or a wrong
    // objects folder shows in the comparison below.
    const std::vector<Installation> found = game::FindInstallations(fake.Places());
    const fs::path nimosObjects = "drive_c/Program Files/Torva/The Nimos/GameData/UserObjects";
    ExpectInstallations(
        found, {
                   {PrefixKind::Wine, env, env / nimosObjects, 1},
                   {PrefixKind::Wine, home / ".wine", home / ".wine/drive_c/Games/Nimos/GameData/UserObjects", 2},
                   {PrefixKind::Wine, named, named / "drive_c/Program Files (x86)/Torva/The Nimos/gamedata/userobjects", 3},
                   {PrefixKind::Lutris, lutris, lutris / nimosObjects, 4},
                   {PrefixKind::Lutris, home / "Games/nimos", home / "Games/nimos" / nimosObjects, 5},
                   {PrefixKind::Bottles, bottle, secondDisk / "Games/The Nimos/GameData/UserObjects", 6},
                   {PrefixKind::BottlesFlatpak, flatpakBottle,
                    flatpakBottle / "drive_c/Program Files/The Nimos/GameData/UserObjects", 7},
                   {PrefixKind::Proton, steam / "steamapps/compatdata/4000/pfx",
                    steam / "steamapps/compatdata/4000/pfx" / nimosObjects, 8},
                   {PrefixKind::Proton, library2 / "steamapps/compatdata/4001/pfx",
                    library2 / "steamapps/compatdata/4001/pfx" / nimosObjects, 9},
                   {PrefixKind::ProtonFlatpak, flatpakSteam / "steamapps/compatdata/4002/pfx",
                    flatpakSteam / "steamapps/compatdata/4002/pfx" / nimosObjects, 10},
               });
    // ExpectInstallations' ASSERT only returns from that helper, so the size is checked again
    // before the indexing below.
    ASSERT_EQ(found.size(), 10u);
    // windowsPath holds the unescaped registry text, with single backslashes.
    EXPECT_EQ(found[0].windowsPath, "C:\\Program Files\\Torva\\The Nimos");
    // found[6] is the Flatpak bottle: its str(2): value under Wow6432Node was read and its
    // %ProgramFiles% expanded.
    EXPECT_EQ(found[6].windowsPath, "C:\\Program Files\\The Nimos");
    // found[9] is the Flatpak Steam prefix, the last one in the expected order.
    EXPECT_EQ(game::KindText(found[9]), "Proton (Flatpak)");
}

// Damaged and hostile prefixes are passed over; the good one beside them is still found.
TEST(GameDiscovery, SkipsDamagedPrefixesWithoutHanging)
{
    FakeHome fake;
    const fs::path prefixes = fake.Home() / ".local/share/wineprefixes";
    const std::string nimos = R"(C:\\Nimos)";

    FakeHome::MakePrefix(prefixes / "a-garbage", nimos, "Nimos", 1);
    // Because a length is given, the std::string keeps the first 16 bytes of the literal with
    // their embedded NULs; this binary text replaces the registry of an otherwise sound prefix and
    // game.
    FakeHome::Write(prefixes / "a-garbage/system.reg", std::string("\x7f" "ELF\0\0[\"NIMOS_DATA\"=\"", 16));

    FakeHome::MakePrefix(prefixes / "b-huge", nimos, "Nimos", 1);
    // Pads the file to one byte over kMaxRegistryBytes, so the reader must give up on it instead
    // of reading it whole.
    fs::resize_file(prefixes / "b-huge/system.reg", game::kMaxRegistryBytes + 1);

    FakeHome::MakePrefix(prefixes / "c-fifo", nimos, "Nimos", 1);
    fs::remove(prefixes / "c-fifo/system.reg");
    // system.reg becomes a named pipe; opening one for reading blocks until a writer appears, so
    // discovery must not read it or the test hangs. The ASSERT stops the test if the pipe cannot
    // be made.
    ASSERT_EQ(::mkfifo((prefixes / "c-fifo/system.reg").c_str(), 0600), 0);

    // The C: link loops; so does a prefix folder itself.
    FakeHome::MakePrefix(prefixes / "d-drive-loop", nimos);
    fs::remove(prefixes / "d-drive-loop/dosdevices/c:");
    // The relative targets resolve inside dosdevices: c: leads to c2: and c2: back to c:, so
    // resolving C: never ends.
    fs::create_directory_symlink("c2:", prefixes / "d-drive-loop/dosdevices/c:");
    fs::create_directory_symlink("c:", prefixes / "d-drive-loop/dosdevices/c2:");
    // e-loop is a link to itself and shows up as an entry of the prefixes folder.
    fs::create_directory_symlink("e-loop", prefixes / "e-loop");

    // The registry names a folder that is missing; the game folder has no GameData.
    FakeHome::MakePrefix(prefixes / "f-missing", R"(C:\\Gone)");
    FakeHome::MakePrefix(prefixes / "g-no-data", nimos);
    // The game folder exists with no GameData below it; it is still listed, but unusable.
    fs::create_directories(prefixes / "g-no-data/drive_c/Nimos");

    FakeHome::MakePrefix(prefixes / "h-good", nimos, "Nimos", 2);

    // A Steam library that lists itself through a link loop.
    FakeHome::Write(fake.Home() / ".local/share/Steam/steamapps/libraryfolders.vdf",
                    "\"libraryfolders\" { \"1\" { \"path\" \"" + (fake.Root() / "loop").string() + "\" } }");
    // The library that libraryfolders.vdf names is a link to itself, and this vdf is written on
    // one line.
    fs::create_directory_symlink(fake.Root() / "loop", fake.Root() / "loop");

    const std::vector<Installation> found = game::FindInstallations(fake.Places());
    // Of the eight prefixes, only g-no-data and h-good are listed, in that order.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].prefix, prefixes / "g-no-data");
    // g-no-data's game folder was found, but without GameData, Usable() is false.
    EXPECT_FALSE(found[0].Usable());
    EXPECT_EQ(found[1].prefix, prefixes / "h-good");
    EXPECT_EQ(found[1].objectCount, 2u);
}

TEST(GameDiscovery, FindsEachPrefixOnce)
{
    FakeHome fake;
    FakeHome::MakePrefix(fake.Home() / ".wine", R"(C:\\Nimos)", "Nimos", 1);
    // The trailing slash makes this path differ in text from ~/.wine. With the link below, one
    // prefix is reachable three ways: as the set prefix, as ~/.wine and as wineprefixes/default.
    // Both lists must hold it once.
    fake.SetWinePrefix(fake.Home() / ".wine/");
    fs::create_directories(fake.Home() / ".local/share/wineprefixes");
    fs::create_directory_symlink(fake.Home() / ".wine", fake.Home() / ".local/share/wineprefixes/default");
    const std::vector<game::Prefix> prefixes = game::FindPrefixes(fake.Places());
    ASSERT_EQ(prefixes.size(), 1u);
    EXPECT_EQ(game::FindInstallations(fake.Places()).size(), 1u);
}

TEST(GameDiscovery, MapsWindowsPathsThroughThePrefix)
{
    FakeHome fake;
    const fs::path prefix = fake.Root() / "pfx";
    // An empty registry value: only the game folder on C: matters for mapping.
    FakeHome::MakePrefix(prefix, "", "Games/Nimos", 0);
    fs::remove(prefix / "dosdevices/c:");  // C: falls back on drive_c
    // Drive letters and components match without regard to case, either slash works, and a
    // trailing slash, . and .. are folded. Z: reaches the host root through the z: link, and a
    // host path comes back as it stands. A drive without a link, a missing folder, a relative path
    // and the empty string all give nullopt.
    const std::pair<std::string, std::optional<fs::path>> cases[] = {
        {"C:\\Games\\Nimos", prefix / "drive_c/Games/Nimos"},
        {"c:/games/nimos/", prefix / "drive_c/Games/Nimos"},
        {"C:\\Games\\.\\Nimos\\GameData\\..", prefix / "drive_c/Games/Nimos"},
        {"Z:" + fake.Root().string() + "/pfx/drive_c/Games", prefix / "drive_c/Games"},
        {fake.Root().string(), fake.Root()},
        {"D:\\Games", std::nullopt},
        {"C:\\Games\\Other", std::nullopt},
        {"Games\\Nimos", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [windows, expected] : cases) {
        SCOPED_TRACE(windows);
        EXPECT_EQ(game::HostFolderInPrefix(prefix, windows), expected);
    }
}

// These entries have their folders set but nothing on disk; the test below treats them as usable
// and an installation with only gameFolder set as not.
Installation Usable(const std::string& folder, game::InstallationSource source = game::InstallationSource::Prefix)
{
    Installation installation;
    installation.source = source;
    installation.gameFolder = folder;
    installation.objectsFolder = folder + "/GameData/UserObjects";
    return installation;
}

TEST(GameChoice, PicksWhatTheUserPickedThenChoseThenTheOnlyOne)
{
    Installation unusable;
    unusable.gameFolder = "/broken";
    struct Case {
        const char* name;
        std::vector<Installation> known;
        std::string remembered;
        std::optional<std::size_t> chosen;
        game::ChoiceReason reason;
    };
    using R = game::ChoiceReason;
    // The cases trace these rules. Nothing usable gives None, even with a remembered folder. One
    // usable entry is Only and keeps its index 1 beside the unusable entry 0. Several with no
    // match give First, index 0, and ShouldAsk. The remembered folder "/b/" matches "/b" despite
    // the trailing slash. A remembered folder that is gone falls back to First. A Picked source
    // wins over the remembered one.
    const Case cases[] = {
        {"nothing", {}, "", std::nullopt, R::None},
        {"nothing usable", {unusable}, "/broken", std::nullopt, R::None},
        {"only one", {unusable, Usable("/a")}, "", 1, R::Only},
        {"several: ask", {Usable("/a"), Usable("/b")}, "", 0, R::First},
        {"several, one remembered", {Usable("/a"), Usable("/b")}, "/b/", 1, R::Remembered},
        {"remembered one is gone", {Usable("/a"), Usable("/b")}, "/c", 0, R::First},
        {"picked by hand wins", {Usable("/p", game::InstallationSource::Picked), Usable("/b")}, "/b", 0, R::Picked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::GameChoice choice = game::ChooseInstallation(c.known, c.remembered);
        EXPECT_EQ(choice.chosen, c.chosen);
        EXPECT_EQ(choice.reason, c.reason);
        // ShouldAsk is expected to be true exactly when the reason is First.
        EXPECT_EQ(choice.ShouldAsk(), c.reason == R::First);
    }
}

TEST(GameChoice, TheMachineSettingInWindowsFormMapsThroughAPrefix)
{
    FakeHome fake;
    // The prefix's own registry does not name the game; our machine setting does.
    FakeHome::MakePrefix(fake.Home() / ".wine", R"(C:\\Elsewhere)", "Program Files/Torva/The Nimos", 2);
    game::GameSettings settings;
    // The machine setting is in Windows form, so FindGame must map it through ~/.wine's drive
    // links to find the game folder.
    settings.machineValue = "C:\\Program Files\\Torva\\The Nimos";
    game::GameChoice choice = game::FindGame(settings, fake.Places());
    // Stops the test before Chosen() is dereferenced if it returned null.
    ASSERT_NE(choice.Chosen(), nullptr);
    // Only: ~/.wine's own entry names C:\Elsewhere, which does not exist, so the setting is the
    // single usable installation.
    EXPECT_EQ(choice.reason, game::ChoiceReason::Only);
    EXPECT_EQ(choice.Chosen()->source, game::InstallationSource::Setting);
    EXPECT_EQ(choice.Chosen()->objectsFolder,
              fake.Home() / ".wine/drive_c/Program Files/Torva/The Nimos/GameData/UserObjects");
    EXPECT_EQ(choice.Chosen()->objectCount, 2u);

    // A host folder works as before; the same game found in a prefix is listed once.
    FakeHome::Write(fake.Home() / ".wine/system.reg", FakeHome::Registry(R"(C:\\Program Files\\Torva\\The Nimos)"));
    settings.machineValue = (fake.Home() / ".wine/drive_c/Program Files/Torva/The Nimos").string();
    choice = game::FindGame(settings, fake.Places());
    // Both the setting and the prefix lead to one folder, and it is listed once, with the setting
    // as its source.
    ASSERT_EQ(choice.installations.size(), 1u);
    EXPECT_EQ(choice.Chosen()->source, game::InstallationSource::Setting);
}

TEST(GameChoice, APickedFolderWinsAndMayBeTheObjectsFolder)
{
    FakeHome fake;
    FakeHome::MakePrefix(fake.Home() / ".wine", R"(C:\\Nimos)", "Nimos", 1);
    FakeHome::MakeGame(fake.Root() / "copy of nimos", 3);
    game::GameSettings settings;
    // The remembered choice is the prefix's game folder.
    settings.chosenFolder = (fake.Home() / ".wine/drive_c/Nimos").string();
    // Picking the game folder or its objects folder must both resolve to the game folder "copy of
    // nimos".
    for (const fs::path& picked : {fake.Root() / "copy of nimos", fake.Root() / "copy of nimos/GameData/UserObjects"}) {
        SCOPED_TRACE(picked.string());
        settings.pickedFolder = picked.string();
        game::GameChoice choice = game::FindGame(settings, fake.Places());
        // Two entries: the picked folder and the prefix's game; the pick wins over the remembered
        // choice.
        ASSERT_EQ(choice.installations.size(), 2u);
        EXPECT_EQ(choice.reason, game::ChoiceReason::Picked);
        EXPECT_EQ(choice.Chosen()->gameFolder, fake.Root() / "copy of nimos");
        EXPECT_EQ(choice.Chosen()->objectCount, 3u);
    }
    // A picked folder that is gone leaves the others to choose from.
    settings.pickedFolder = (fake.Root() / "gone").string();
    game::GameChoice choice = game::FindGame(settings, fake.Places());
    EXPECT_EQ(choice.reason, game::ChoiceReason::Remembered);
    EXPECT_EQ(choice.installations.size(), 1u);
}

TEST(GameChoice, TheSaveFolderIsTheObjectsFolderOrTheUsersOwn)
{
    FakeHome fake;
    const fs::path gameFolder = fake.Root() / "Nimos";
    // GameData is made without UserObjects, so the objects folder does not exist yet.
    fs::create_directories(gameFolder / "GameData");
    std::optional<Installation> installation = game::InstallationAt(gameFolder);
    ASSERT_TRUE(installation && installation->Usable());
    EXPECT_FALSE(installation->objectsFolderExists);

    const fs::path documents = fake.Home() / "Documents";
    const fs::path pictures = fake.Home() / "Pictures";
    fs::create_directories(pictures);
    // UserObjects is made when GameData exists without it.
    game::SaveFolder folder = game::ChooseSaveFolder(&*installation, {documents, pictures, fake.Home()});
    EXPECT_TRUE(folder.inGame);
    EXPECT_EQ(folder.folder, gameFolder / "GameData/UserObjects");
    EXPECT_TRUE(fs::is_directory(gameFolder / "GameData/UserObjects"));

    // With no installation, the save folder comes from the list; Documents was never created, so
    // the next entry, Pictures, is taken.
    folder = game::ChooseSaveFolder(nullptr, {documents, pictures, fake.Home()});
    EXPECT_FALSE(folder.inGame);
    EXPECT_EQ(folder.folder, pictures);

    // The game is expected to see only .iff files, whatever the case of the extension, placed
    // directly in its objects folder; paths are compared after folding .., and files in subfolders
    // or elsewhere are not seen.
    EXPECT_TRUE(game::GameWillSee(gameFolder / "GameData/UserObjects/Sunset.IFF", *installation));
    EXPECT_TRUE(game::GameWillSee(gameFolder / "GameData/../GameData/UserObjects/a.iff", *installation));
    EXPECT_FALSE(game::GameWillSee(gameFolder / "GameData/UserObjects/Sunset.png", *installation));
    EXPECT_FALSE(game::GameWillSee(gameFolder / "GameData/UserObjects/sub/a.iff", *installation));
    EXPECT_FALSE(game::GameWillSee(pictures / "a.iff", *installation));
}

// A painting saved into any found installation's objects folder is seen by that installation's
// game, the chosen one first when two share a folder.
TEST(GameChoice, ThePaintingIsSeenByTheInstallationWhoseObjectsFolderHoldsIt)
{
    // /b appears twice; the remembered /b picks the first of the two, index 1.
    game::GameChoice choice = game::ChooseInstallation({Usable("/a"), Usable("/b"), Usable("/b")}, "/b");
    ASSERT_EQ(choice.chosen, 1u);
    struct Case {
        const char* file;
        std::optional<std::size_t> seeing;
    };
    // A file in /b's objects folder is seen by the chosen index 1 and not by index 2; a .png file
    // or a folder no installation holds gives nullopt.
    const Case cases[] = {
        {"/a/GameData/UserObjects/Sunset.iff", 0},
        {"/b/GameData/UserObjects/Sunset.iff", 1},
        {"/b/GameData/UserObjects/Sunset.png", std::nullopt},
        {"/c/GameData/UserObjects/Sunset.iff", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(game::InstallationSeeing(c.file, choice), c.seeing);
    }
}

}  // namespace
