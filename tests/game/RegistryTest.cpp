/*
 * Tests the text readers behind game discovery. FindRegistryString pulls one string value out of a
 * Wine system.reg text, and ExpandWindowsVariables expands the %...% names a prefix defines.
 * ParseLibraryFolders lists Steam library paths from libraryfolders.vdf in its nested and flat
 * forms, and ParseLutrisPrefix reads the prefix line of a Lutris game yml. Each reader works on
 * text in memory, so the cases are plain tables.
 */
#include "game/Prefixes.h"
#include "game/WineRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The header line the registry reader requires; the "no header" case shows that a file without it
// yields nothing.
constexpr const char* kHeader = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";

struct RegistryCase {
    const char* name;
    std::string file;
    const char* key;
    const char* value;
    std::optional<std::string> expected;
    // Checked only when a value is found: whether it was marked str(2):.
    bool expandable = false;
};

TEST(WineRegistry, FindsStringValues)
{
    const std::string plain = std::string(kHeader) + R"([Software\\Torva\\The Nimos] 1700000000
#time=1d9f0a1b2c3d4e5
"NIMOS_DATA"="C:\\Program Files\\Torva\\The Nimos"
)";
    const RegistryCase cases[] = {
        {"plain", plain, "Software\\Torva\\The Nimos", "NIMOS_DATA", "C:\\Program Files\\Torva\\The Nimos"},
        {"key and value name without regard to case", plain, "SOFTWARE\\torva\\the nimos", "nimos_data",
         "C:\\Program Files\\Torva\\The Nimos"},
        {"escapes", std::string(kHeader) + R"([Software\\Torva\\The Nimos]
"NIMOS_DATA"="D:\\Spiele\\Caf\x00e9 \"Nimos\"\tx\n\\x41\101"
)",
         "Software\\Torva\\The Nimos", "NIMOS_DATA", "D:\\Spiele\\Caf\xC3\xA9 \"Nimos\"\tx\n\\x41A"},
        {"surrogate pair and a lone surrogate", std::string(kHeader) + R"([Software\\Torva\\The Nimos]
"NIMOS_DATA"="\xd83d\xde00 \xd800!"
)",
         "Software\\Torva\\The Nimos", "NIMOS_DATA", "\xF0\x9F\x98\x80 \xEF\xBF\xBD!"},
        {"expandable string", std::string(kHeader) + R"([Software\\Torva\\The Nimos]
"NIMOS_DATA"=str(2):"%ProgramFiles%\\Torva\\The Nimos"
)",
         "Software\\Torva\\The Nimos", "NIMOS_DATA", "%ProgramFiles%\\Torva\\The Nimos", true},
        {"CR LF line ends", "WINE REGISTRY Version 2\r\n\r\n[Software\\\\Torva\\\\The Nimos] 1\r\n\"NIMOS_DATA\"=\"C:\\\\N\"\r\n",
         "Software\\Torva\\The Nimos", "NIMOS_DATA", "C:\\N"},
        {"escaped character in the key name", std::string(kHeader) + R"([Software\\Torva\\The Nimo\x0073]
"NIMOS_DATA"="C:\\N"
)",
         "Software\\Torva\\The Nimos", "NIMOS_DATA", "C:\\N"},
        {"value of another key is not taken", std::string(kHeader) + R"([Software\\Torva\\The Nimos 2]
"NIMOS_DATA"="C:\\Other"
[Software\\Torva\\The Nimos\\Sub]
"NIMOS_DATA"="C:\\Sub"
)",
         "Software\\Torva\\The Nimos", "NIMOS_DATA", std::nullopt},
        {"a number is not a folder", std::string(kHeader) + R"([Software\\Torva\\The Nimos]
"NIMOS_DATA"=dword:00000001
)",
         "Software\\Torva\\The Nimos", "NIMOS_DATA", std::nullopt},
        {"no header", R"([Software\\Torva\\The Nimos]
"NIMOS_DATA"="C:\\N"
)",
         "Software\\Torva\\The Nimos", "NIMOS_DATA", std::nullopt},
        {"unterminated value", std::string(kHeader) + "[Software\\\\Torva\\\\The Nimos]\n\"NIMOS_DATA\"=\"C:\\\\N",
         "Software\\Torva\\The Nimos", "NIMOS_DATA", std::nullopt},
        {"unterminated section and a trailing backslash", std::string(kHeader) + "[Software\\\\Torva\\\n\"NIMOS_DATA\"=\"x\\",
         "Software\\Torva\\The Nimos", "NIMOS_DATA", std::nullopt},
        {"empty file", "", "Software\\Torva\\The Nimos", "NIMOS_DATA", std::nullopt},
    };
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<game::RegistryString> found = game::FindRegistryString(c.file, c.key, c.value);
        // An ASSERT, so that *c.expected is only read when a value was expected.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(found->text, *c.expected);
            EXPECT_EQ(found->expandable, c.expandable);
        }
    }
}

TEST(WineRegistry, PassesOverGarbageBeforeTheKey)
{
    std::string garbage = std::string(kHeader);
    // 100000 bytes of binary data, NUL included at i = 0, sit before the key; the reader must move
    // past them and still find the value.
    for (int i = 0; i < 100000; ++i)
        garbage += static_cast<char>((i * 7919) % 256);
    garbage += "\n[Software\\\\Torva\\\\The Nimos]\n\"NIMOS_DATA\"=\"C:\\\\N\"\n";
    std::optional<game::RegistryString> found = game::FindRegistryString(garbage, "Software\\Torva\\The Nimos", "NIMOS_DATA");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text, "C:\\N");
}

TEST(WineRegistry, ExpandsThePrefixVariables)
{
    // Names match without regard to case, and unknown names stay as written. In
    // "100%%ProgramFiles%" the first % stays as text and the second starts the variable; a lone %
    // is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"%ProgramFiles%\\Torva", "C:\\Program Files\\Torva"},
        {"%PROGRAMFILES(X86)%\\Torva", "C:\\Program Files (x86)\\Torva"},
        {"%SystemDrive%\\Games", "C:\\Games"},
        {"%Unknown%\\x", "%Unknown%\\x"},
        {"100%%ProgramFiles%", "100%C:\\Program Files"},
        {"50% off", "50% off"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(game::ExpandWindowsVariables(text), expected);
    }
}

TEST(SteamLibraries, ParsesBothFormsOfTheList)
{
    // Only the path of each numbered entry counts; the path-like value inside "apps" must not be
    // taken as a library.
    const std::string current = R"("libraryfolders"
{
	"0"
	{
		"path"		"/home/player/.local/share/Steam"
		"label"		""
		"apps"
		{
			"228980"		"469436"
		}
	}
	"1"
	{
		"path"		"/mnt/second disk/SteamLibrary"
		"apps" { "1234" "/not/a/library" }
	}
}
)";
    // The flat form puts paths directly under numbered keys. Named keys and the // line are
    // skipped, and the escaped quotes are unescaped.
    const std::string older = R"("LibraryFolders"
{
	// written by an older Steam
	"TimeNextStatsReport"		"1700000000"
	"ContentStatsID"		"-123"
	"1"		"/media/games/Steam \"2\""
}
)";
    EXPECT_EQ(game::ParseLibraryFolders(current),
              (std::vector<fs::path>{"/home/player/.local/share/Steam", "/mnt/second disk/SteamLibrary"}));
    EXPECT_EQ(game::ParseLibraryFolders(older), (std::vector<fs::path>{"/media/games/Steam \"2\""}));
    // Text cut off after "path" gives an empty list rather than a partial entry.
    EXPECT_TRUE(game::ParseLibraryFolders("\"libraryfolders\" { \"0\" { \"path\"").empty());
}

TEST(LutrisGames, ReadsThePrefix)
{
    const fs::path home = "/home/player";
    // Single and double quotes are removed, and ~ and $HOME expand to home. A trailing CR is
    // dropped. An empty prefix or a yml with no game section gives an empty path.
    const std::pair<std::string, fs::path> cases[] = {
        {"game:\n  exe: drive_c/Nimos/Nimos.exe\n  prefix: /home/player/Games/the-nimos\nwine:\n  version: lutris-7\n",
         "/home/player/Games/the-nimos"},
        {"game:\n  prefix: '~/Games/nimos'\n", "/home/player/Games/nimos"},
        {"game:\n  prefix: \"$HOME/Wine Games/nimos\"\r\n", "/home/player/Wine Games/nimos"},
        {"game:\n  prefix:\n  exe: x\n", ""},
        {"system:\n  disable_runtime: true\n", ""},
    };
    for (const auto& [yml, expected] : cases) {
        SCOPED_TRACE(yml);
        EXPECT_EQ(game::ParseLutrisPrefix(yml, home), expected);
    }
}

}  // namespace
