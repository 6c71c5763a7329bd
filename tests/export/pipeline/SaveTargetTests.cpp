// Where a save may write: the exact name the user chose, never one of the program's own files.

#include "PipelineFixture.h"

#include "export/pipeline/ProgramFiles.h"
#include "export/pipeline/SaveName.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The seven bytes WriteEarlier puts in a file, used to show that a file already there was left
// alone.
const std::vector<uint8_t> kEarlierPainting = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};

void WriteEarlier(const fs::path& path) { std::ofstream(path, std::ios::binary).write("earlier", 7); }

// Takes a copy so an expected list can be sorted inline.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

class SaveTargetTest : public PipelineFixture { };

TEST_F(SaveTargetTest, ANameDifferingOnlyInCaseIsANewFile)
{
    WriteEarlier(Path("sunset.iff"));
    // With case variants kept, Sunset.iff is a new file beside sunset.iff, which needs a
    // case-sensitive file system; Files() lists Sunset.iff first because 'S' sorts before 's'.
    request.placement.replaceCaseVariants = false;
    host.answer = Path("Sunset.iff");
    exporter::ExportOutcome outcome = Export(ProgramFolder() + "/EWPaintingTemplate.iff");
    ASSERT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.path, Path("Sunset.iff"));
    EXPECT_TRUE(fs::exists(outcome.path));
    EXPECT_EQ(ReadBytes(Path("sunset.iff")), kEarlierPainting);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Sunset.iff", "sunset.iff"}));
    EXPECT_EQ(exporter::CaseVariantsOf(Path("Sunset.iff")), std::vector<std::string>{Path("sunset.iff")});

    // As the save-as dialog asks before it is replaced, the game finds one painting by that name.
    request.placement.replaceCaseVariants = true;
    host.answer = Path("SUNSET.iff");
    ASSERT_TRUE(Export(ProgramFolder() + "/EWPaintingTemplate.iff").saved);
    EXPECT_EQ(Files(), std::vector<std::string>{"SUNSET.iff"});
}

// An installed program's own folder links to the installation; the save refuses to replace
// any of it, however the path reaches it.
TEST_F(SaveTargetTest, TheProgramsOwnFilesAreRefused)
{
    // share stands for the installation and user for the program folder that links into it. The
    // template is a file link, Textures is a folder link, and shortcut.iff is a link to a link,
    // outside both.
    const fs::path share = folder / "share", user = folder / "user";
    fs::create_directories(share / "Textures");
    fs::create_directories(user);
    fs::copy_file(ProgramFolder() + "/EWPaintingTemplate.iff", share / "EWPaintingTemplate.iff");
    std::ofstream(share / "Textures/WoodMd.bmp") << "BM";
    fs::create_symlink(share / "EWPaintingTemplate.iff", user / "EWPaintingTemplate.iff");
    fs::create_directory_symlink(share / "Textures", user / "Textures");
    std::ofstream(user / "PCStemp.bmp") << "BM";
    fs::create_symlink(user / "EWPaintingTemplate.iff", folder / "shortcut.iff");
    const std::vector<uint8_t> templateBytes = ReadBytes(share / "EWPaintingTemplate.iff");
    request.programFolder = user.string();
    const std::string templatePath = (user / "EWPaintingTemplate.iff").string();

    // Each target reaches a program file by another way: the link itself, its name in other case,
    // the installation's real file, a texture through the folder link in other case, a plain file
    // in the program folder, the two-hop link, and the linked folder itself.
    for (const fs::path& target :
         {user / "EWPaintingTemplate.iff", user / "ewpaintingtemplate.IFF", share / "EWPaintingTemplate.iff",
          user / "textures/woodmd.bmp", user / "PCStemp.bmp", folder / "shortcut.iff", user / "Textures"}) {
        SCOPED_TRACE(target.string());
        // Cleared so that each target is judged by its own single message.
        host.messages.clear();
        host.answer = target.string();
        exporter::ExportOutcome outcome = Export(templatePath);
        EXPECT_FALSE(outcome.confirmed);
        EXPECT_FALSE(outcome.saved);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find("is one of Pictoria's own files"), std::string::npos) << host.messages[0];
        // The links are still links and the real template is unchanged, so nothing was written
        // through them or replaced.
        EXPECT_TRUE(fs::is_symlink(user / "EWPaintingTemplate.iff"));
        EXPECT_TRUE(fs::is_symlink(folder / "shortcut.iff"));
        EXPECT_EQ(ReadBytes(share / "EWPaintingTemplate.iff"), templateBytes);
    }
    // No new file at the test folder's top level: the sorted names are share, shortcut.iff and
    // user.
    EXPECT_EQ(Sorted({share.filename().string(), user.filename().string(), "shortcut.iff"}), Files());

    // New names are the user's, in the program folder too.
    host.answer = (user / "Mine.iff").string();
    EXPECT_TRUE(Export(templatePath).saved);
}

TEST(ProgramFiles, AreFoundThroughLinksAndCase)
{
    // A fixed folder shared by runs, cleared at the start and at the end.
    const fs::path root = fs::temp_directory_path() / "pictoria-program-files";
    fs::remove_all(root);
    fs::create_directories(root / "program/Square");
    fs::create_directories(root / "mine");
    std::ofstream(root / "program/Square/Picture.x") << "xof";
    fs::create_directory_symlink(root / "program/Square", root / "mine/styles");
    std::ofstream(root / "mine/painting.iff") << "FORM";
    // Only root/program is the program's own; mine reaches into it only through the styles link.
    const std::vector<fs::path> own = {root / "program"};
    // Expected: case changes, .. segments, a folder link, the link itself and the own folder all
    // count. A name not yet present inside it, a file of the user's, and a sibling whose name
    // merely starts with program do not.
    const std::pair<fs::path, bool> cases[] = {
        {root / "program/Square/Picture.x", true},
        {root / "PROGRAM/square/picture.X", true},
        {root / "program/Square/../Square/Picture.x", true},
        {root / "mine/styles/Picture.x", true},
        {root / "mine/styles", true},
        {root / "program", true},
        {root / "program/Square/New.iff", false},
        {root / "mine/painting.iff", false},
        {root / "programs-not/x", false},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(exporter::IsProgramFile(path.string(), own), expected);
    }
    fs::remove_all(root);
}

TEST(SuggestedFileName, IsThePicturesNameAsTheGameAcceptsIt)
{
    // 60 characters, one more than the stem may keep.
    const std::string long60(60, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"/home/me/Pictures/Harbour at dusk.JPG", "Harbour at dusk.iff"},
        {"Square\\Default.bmp", "Default.iff"},
        {"/p/holiday.2024.png", "holiday.2024.iff"},
        {"/p/.hidden", ".hidden.iff"},
        {"/p/a:b|c?.jpg", "a_b_c_.iff"},
        {"/p/trailing. .jpg", "trailing.iff"},
        {"/p/con.jpg", "con_.iff"},
        {"/p/COM1.png", "COM1_.iff"},
        {"/p/COM10.png", "COM10.iff"},
        {"/p/...jpg", "Painting.iff"},
        {"", "Painting.iff"},
        {"/p/" + long60 + ".jpg", std::string(59, 'x') + ".iff"},
        {"/p/" + std::string(58, 'x') + "\xC3\xA9.jpg", std::string(58, 'x') + ".iff"},
    };
    // The stem is cut to 59 bytes: 60 x's keep 59, and 58 x's followed by a two-byte sequence keep
    // 58, with the pair dropped whole rather than split.
    for (const auto& [picture, expected] : cases) {
        SCOPED_TRACE(picture);
        EXPECT_EQ(exporter::SuggestedFileName(picture), expected);
    }
}

// Every name SuggestedFileName makes passes; what the game would not load is caught with a
// reason.
TEST(CheckObjectFileName, CatchesWhatTheGameWouldNotLoad)
{
    // 63 characters in all pass and 64 fail. A missing or other extension, an empty stem, a
    // control character, a dot before .iff and device names in any case all fail.
    const std::pair<std::string, bool> cases[] = {
        {"Harbour at dusk.iff", true},
        {"shout.IFF", true},
        {std::string(59, 'x') + ".iff", true},
        {std::string(60, 'x') + ".iff", false},
        {"plain", false},
        {"notes.txt", false},
        {".iff", false},
        {"a:b.iff", false},
        {"tab\t.iff", false},
        {"trailing..iff", false},
        {"NUL.iff", false},
        {"lpt3.iff", false},
    };
    for (const auto& [name, loads] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(bool(exporter::CheckObjectFileName(name)), loads);
    }
    // Round trip: the suggestions for the awkward names above, the empty one included, all pass
    // the check.
    for (const std::string picture : {"/p/a:b|c?.jpg", "/p/con.jpg", "/p/trailing. .jpg", ""})
        EXPECT_TRUE(exporter::CheckObjectFileName(exporter::SuggestedFileName(picture))) << picture;
}
