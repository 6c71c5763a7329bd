/*
 * Tests type codes, search paths and resource lookup. A type code packs extension letters into a
 * 32-bit word from the top byte down. SearchPath parses a semicolon-separated list into folders,
 * each normalised to backslashes with a trailing backslash. ResourceLocator searches those folders
 * in order for files named "_<id>_<label>.<ext>". LocatorTest's files live under the temporary
 * folder that TempFolderTest creates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "foundation/ResourceLocator.h"
#include "foundation/SearchPath.h"
#include "foundation/TypeCode.h"

using namespace foundation;

namespace {

std::vector<std::string> FoldersOf(const SearchPath& path)
{
    std::vector<std::string> folders;
    for (const CTGString& folder : path.Folders())
        folders.push_back(folder.str());
    return folders;
}

TEST(TypeCodeTest, Helpers)
{
    // AlignTypeCode shifts until the first non-zero byte is the top byte, so 0x41 becomes
    // 0x41000000.
    EXPECT_EQ(AlignTypeCode(0x41), 0x41000000u);
    EXPECT_EQ(AlignTypeCode(0x4142), 0x41420000u);
    EXPECT_EQ(AlignTypeCode(0x414243), 0x41424300u);
    EXPECT_EQ(AlignTypeCode(0x53505232), 0x53505232u);

    EXPECT_EQ(TypeCodeFromExtension("BMP"), 0x424D5000u);
    // Only the first four letters are packed: 'S', 'P', 'R' and '2' give 0x53505232, and the "x"
    // is dropped.
    EXPECT_EQ(TypeCodeFromExtension("SPR2x"), 0x53505232u);
    EXPECT_EQ(TypeCodeFromExtension(""), 0u);

    EXPECT_EQ(ExtensionFromTypeCode(0x53505232), ".SPR");  // SPR2
    EXPECT_EQ(ExtensionFromTypeCode(0x44475250), ".DGR");  // DGRP
    EXPECT_EQ(ExtensionFromTypeCode(kAnyTypeCode), ".*");
    // 0x00435354 is aligned to 0x43535400 first, and its top three letters give ".CST".
    EXPECT_EQ(ExtensionFromTypeCode(0x00435354), ".CST") << "a number is left-aligned first";
}

TEST(SearchPathTest, Parse)
{
    struct Case {
        const char* text;
        std::vector<std::string> folders;
    };
    // Relative items gain a ".\\" prefix, slashes become backslashes, and surrounding spaces are
    // trimmed, as in " art/pics". A leading empty item stays as "", while later empty items are
    // dropped, as "a;;b;" shows.
    const Case cases[] = {
        {";data; art/pics", {"", ".\\data\\", ".\\art\\pics\\"}},
        {"C:\\x", {"C:\\x\\"}},
        {"c:\\x\\", {"c:\\x\\"}},
        {"\\\\server\\share", {"\\\\server\\share\\"}},
        {".", {".\\"}},
        {".\\a", {".\\a\\"}},
        {"./a/b/", {".\\a\\b\\"}},
        {"data", {".\\data\\"}},
        {"a;;b;", {".\\a\\", ".\\b\\"}},
        {"/tmp/objects", {"\\tmp\\objects\\"}},  // an absolute host path stays absolute
        {"", {}},
        {";", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SearchPath path(c.text);
        EXPECT_EQ(FoldersOf(path), c.folders);
        // Text() returns the original string unchanged, not the normalised folders.
        EXPECT_EQ(path.Text().str(), c.text);
    }
}

class LocatorTest : public TempFolderTest { };

TEST_F(LocatorTest, AllExist)
{
    WriteFile("a/x.BMP", "x");
    std::filesystem::create_directories(Path("Empty"));
    EXPECT_TRUE(SearchPath("").AllExist());
    EXPECT_TRUE(SearchPath(";a;empty").AllExist()) << "folders match without regard to case, empty ones exist";
    EXPECT_TRUE(SearchPath(m_root + "/a").AllExist());
    EXPECT_FALSE(SearchPath("a;missing").AllExist());
    // Even one missing folder, or an item that names a file, makes AllExist false.
    EXPECT_FALSE(SearchPath("a/x.BMP").AllExist()) << "a file is not a folder";
}

TEST_F(LocatorTest, CollectTypes)
{
    WriteFile("a/_129_pic.BMP", "x");
    WriteFile("a/picture.jpeg", "x");
    WriteFile("a/noext", "x");
    WriteFile("a/sub.DIR/_1_x.BMP", "x");
    WriteFile("b/_1_s.SPR", "x");
    WriteFile("b/_2_t.bmp", "x");
    WriteFile("b/c.BMP", "x");
    std::vector<std::uint32_t> types;
    SearchPath path("a;b");
    EXPECT_EQ(path.CollectTypes(types), kLocated);
    // Codes come in the order they are first found. The lowercase "bmp" gets its own code, while
    // picture.jpeg, noext and the second BMP add nothing.
    EXPECT_EQ(types,
              (std::vector<std::uint32_t>{TypeCodeFromExtension("BMP"), TypeCodeFromExtension("SPR"),
                                          TypeCodeFromExtension("bmp")}));
    // The second call returns kNotLocated because nothing new was added, and the vector is left at
    // its three codes.
    EXPECT_EQ(path.CollectTypes(types), kNotLocated) << "nothing new";
    EXPECT_EQ(types.size(), 3u);
}

TEST_F(LocatorTest, FindByIdTakesTheFirstFolderWithAMatch)
{
    WriteFile("first/_129_Picture.bmp", "first!");
    WriteFile("second/_129_other.BMP", "second");
    WriteFile("second/_130_only.BMP", "x");
    const std::uint32_t bmp = 0x424D505F;  // BMP_
    // The folder "missing" does not exist and is skipped, and "first" wins for id 129 even though
    // "second" also has one. Its lowercase .bmp still matches this code.
    SearchPath path("missing;first;second");

    LocatedResource found;
    ASSERT_EQ(ResourceLocator::FindById(path, bmp, 129, found), kLocated);
    ASSERT_TRUE(found.stream);
    EXPECT_EQ(found.type, bmp);
    EXPECT_EQ(found.label.str(), "Picture");
    EXPECT_EQ(found.id, 129);
    // The size is the file's byte length: "first!" is 6 bytes.
    EXPECT_EQ(found.size, 6);
    char bytes[6] = {};
    EXPECT_EQ(found.stream->Read(bytes, 6), 6);
    EXPECT_EQ(std::string(bytes, 6), "first!");

    ASSERT_EQ(ResourceLocator::FindById(path, bmp, 130, found), kLocated);
    EXPECT_EQ(found.label.str(), "only");

    EXPECT_EQ(ResourceLocator::FindById(path, bmp, 131, found), kNotLocated);
    // A failed lookup resets the record, so no stream from the earlier success remains.
    EXPECT_FALSE(found.stream) << "a fresh record";
    EXPECT_EQ(ResourceLocator::FindById(path, 0x53505232, 129, found), kNotLocated) << "other extension";
    EXPECT_EQ(ResourceLocator::FindById(SearchPath(), bmp, 129, found), kNotLocated) << "no folder";
    ASSERT_EQ(ResourceLocator::FindById(path, kAnyTypeCode, 129, found), kLocated) << "any extension";
    EXPECT_EQ(found.label.str(), "Picture");
}

TEST_F(LocatorTest, FindByName)
{
    WriteFile("objs/plain.BMP", "plain");
    WriteFile("objs/_140_numbered.BMP", "numbered");
    WriteFile("more/_-7_negative.BMP", "n");
    WriteFile("secret.BMP", "outside");
    const std::uint32_t bmp = 0x424D505F;
    SearchPath path(m_root + "/objs;more");

    struct Case {
        const char* name;
        int result;
        std::int32_t id;
        std::int32_t size;
    };
    // Name lookup ignores case, and a file with no id prefix reports kNoResourceId. Names with
    // "../" or "..\\" find nothing, so secret.BMP above the search folders is not reached.
    const Case cases[] = {
        {"plain", kLocated, kNoResourceId, 5},
        {"PLAIN", kLocated, kNoResourceId, 5},
        {"numbered", kLocated, 140, 8},
        {"negative", kLocated, -7, 1},
        {"missing", kNotLocated, kNoResourceId, 0},
        {"../secret", kNotLocated, kNoResourceId, 0},
        {"..\\secret", kNotLocated, kNoResourceId, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocatedResource found;
        ASSERT_EQ(ResourceLocator::FindByName(path, bmp, c.name, found), c.result);
        EXPECT_EQ(found.id, c.id);
        EXPECT_EQ(found.size, c.size);
        if (c.result == kLocated) {
            // The label returned is the name as asked for, "PLAIN" included.
            EXPECT_EQ(found.label.str(), c.name);
            EXPECT_EQ(found.type, bmp);
        }
    }
}

TEST_F(LocatorTest, EnumerationKnowsNothing)
{
    WriteFile("a/_1_x.BMP", "x");
    LocatedResource found;
    // Counting and indexing find nothing even though a matching file exists.
    EXPECT_EQ(ResourceLocator::CountOfType(SearchPath("a"), 0x424D505F), 0);
    EXPECT_EQ(ResourceLocator::FindByIndex(SearchPath("a"), 0x424D505F, 1, found), kNotLocated);
}

TEST(ResourceFileNameTest, LabelAndId)
{
    EXPECT_EQ(LabelOfResourceFile("_129_picture.BMP").str(), "picture");
    // The label ends at its first dot but keeps its underscores. An id that is not a number reads
    // as 0, while a missing "_" prefix gives kNoResourceId.
    EXPECT_EQ(LabelOfResourceFile("_129_my.pic.BMP").str(), "my");
    EXPECT_EQ(LabelOfResourceFile("_129_under_score.BMP").str(), "under_score");
    EXPECT_EQ(LabelOfResourceFile("plain.BMP").str(), "");
    EXPECT_EQ(IdOfResourceFile("_129_picture.BMP"), 129);
    EXPECT_EQ(IdOfResourceFile("_x_picture.BMP"), 0);
    EXPECT_EQ(IdOfResourceFile("picture.BMP"), kNoResourceId);
}

}  // namespace
