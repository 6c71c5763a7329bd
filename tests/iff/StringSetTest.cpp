/*
 * Round-trips string sets through real resource files. Each test builds a 2.x file with MakeFile
 * and Put, reopens it, reads or saves through StringSet, ReadAny or the catalog-string functions,
 * and checks the stored bytes with Get. ResFileTest's teardown fails any test that leaves a handle
 * undisposed, so each GetResource below ends in ReleaseAndDispose. LanguagePayloadOf builds format
 * -3 payloads, both to store and to compare against what a save writes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResFileSupport.h"
#include "iff/StringSet.h"

using namespace iff;

namespace {

// A language-tagged payload: {code, text, comment} records.
struct Tagged {
    int code;
    std::string text;
    std::string comment;
};
// Writes format -3 and takes the count's low byte from the list size with a zero high byte, so it
// serves lists of fewer than 256 records. Each record is a code byte, then the text and the
// comment, both zero-terminated.
Bytes LanguagePayloadOf(const std::vector<Tagged>& records)
{
    Bytes out = B({0xFD, 0xFF, static_cast<int>(records.size()), 0x00});
    for (const Tagged& r : records) {
        out.push_back(static_cast<std::uint8_t>(r.code));
        out = out + r.text;
        out.push_back(0);
        out = out + r.comment;
        out.push_back(0);
    }
    return out;
}

// Adds nothing to ResFileTest beyond the temp folder and the handle-leak check.
class StringSetFileTest : public ResFileTest { };

TEST_F(StringSetFileTest, NativeFlagDecidesTheByteOrder)
{
    const std::string strings("one\0two\0three\0", 14);
    const Bytes bigEndian = B({0xFF, 0xFF, 0x00, 0x02}) + strings;
    const Bytes littleEndian = B({0xFF, 0xFF, 0x02, 0x00}) + strings;
    // Ids 1 to 4 pair each byte order with each native flag.
    MakeFile("s.iff", [&](iResFile& file) {
        Put(file, kTypeStringTable, 1, "", bigEndian, false);
        Put(file, kTypeStringTable, 2, "", bigEndian, true);
        Put(file, kTypeStringTable, 3, "", littleEndian, true);
        Put(file, kTypeStringTable, 4, "", littleEndian, false);
    });
    struct Case {
        std::int16_t id;
        std::vector<std::string> expected;
    };
    // Each payload counts two strings and holds three: a count taken in the wrong
    // order reads on to the end.
    const Case cases[] = {
        {1, {"one", "two"}},
        {2, {"one", "two", "three"}},
        {3, {"one", "two"}},
        {4, {"one", "two", "three"}},
    };
    IFFResFile2 file;
    ASSERT_EQ(file.Open("s.iff"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        StringSet set;
        // Reading through the file applies the converter only to chunks stored without the native
        // flag. Ids 1 and 3 therefore see a count of two, while ids 2 and 4 read 512 and run on to
        // the third string.
        set.Bind(&file, c.id, kTypeStringTable, false, kCurrentLanguage);
        EXPECT_EQ(set.Read(false, false), 0);
        EXPECT_EQ(Strings(set), c.expected);
    }
}

// Read returns -1 when no file is bound and when the bound file is not yet open, and leaves the
// strings alone in both cases. Once the file is open, Read fills the set and takes the name from
// the resource's label.
TEST_F(StringSetFileTest, ReadErrorsAndName)
{
    MakeFile("s.iff", [&](iResFile& file) {
        Put(file, kTypeStringTable, 7, "greetings", LanguagePayloadOf({{1, "hello", ""}}));
    });
    IFFResFile2 file;
    StringSet set;
    // Set before binding, so the failed reads can be seen to keep existing strings.
    set.SetString(1, "kept");
    EXPECT_EQ(set.Read(false, false), -1) << "unbound";
    set.Bind(&file, 7, kTypeStringTable, false, kCurrentLanguage);
    EXPECT_EQ(set.Read(false, false), -1) << "closed";
    EXPECT_EQ(Strings(set), std::vector<std::string>{"kept"});

    ASSERT_EQ(file.Open("s.iff"), 0);
    EXPECT_EQ(set.Read(false, false), 0);
    EXPECT_EQ(Strings(set), std::vector<std::string>{"hello"});
    EXPECT_STREQ(set.Name().Data(), "greetings");

    // Id 8 is absent, so the read fails with kErrNotFound after emptying the set and clearing its
    // name.
    set.Bind(&file, 8, kTypeStringTable, false, kCurrentLanguage);
    EXPECT_EQ(set.Read(false, false), kErrNotFound);
    EXPECT_EQ(set.Count(), 0) << "emptied before the lookup";
    EXPECT_STREQ(set.Name().Data(), "");
}

// With only caret text at id 3, ReadAny reads that resource and records its type on the set. Id 4
// exists only as a string table, and id 5 as neither.
TEST_F(StringSetFileTest, ReadAnyFallsBackToCaretText)
{
    MakeFile("s.iff", [&](iResFile& file) {
        Put(file, kTypeCaretStrings, 3, "", ToBytes("^first^ and ^second^"), false);
        Put(file, kTypeStringTable, 4, "", LanguagePayloadOf({{1, "table", ""}}));
    });
    IFFResFile2 file;
    ASSERT_EQ(file.Open("s.iff"), 0);
    StringSet set;
    EXPECT_EQ(set.ReadAny(&file, 3, false), 0);
    EXPECT_EQ(Strings(set), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(set.Type(), kTypeCaretStrings);
    EXPECT_EQ(set.ReadAny(&file, 4, false), 0);
    EXPECT_EQ(Strings(set), std::vector<std::string>{"table"});
    EXPECT_EQ(set.ReadAny(&file, 5, false), kErrNotFound);
}

// SaveAs overwrites stored strings index by index but keeps the stored record past the set's
// count. Where the set has no comment it keeps the stored one (c1, c3). The chunk is stored native
// and keeps its old label.
TEST_F(StringSetFileTest, SaveKeepsStoredStringsBeyondTheSetsCount)
{
    MakeFile("s.iff", [&](iResFile& file) {
        Put(file, kTypeStringTable, 9, "table",
            LanguagePayloadOf({{1, "old one", "c1"}, {1, "old two", ""}, {1, "old three", "c3"}}));
    });
    IFFResFile2 file;
    ASSERT_EQ(file.Open("s.iff"), 0);
    StringSet set;
    set.SetString(1, "new one");
    set.SetString(2, "new two");
    set.SetComment(2, "c2");
    ASSERT_EQ(set.SaveAs(&file, 9), 0);

    // Three records, so three fill bytes follow them.
    const Bytes expected = LanguagePayloadOf({{1, "new one", "c1"}, {1, "new two", "c2"}, {1, "old three", "c3"}})
        + std::string("\xA3\xA3\xA3");  // one unused fill byte per record
    EXPECT_EQ(Get(file, kTypeStringTable, 9), expected) << "no records of other languages";
    ASSERT_EQ(file.Close(), 0);

    // Stored native, with the stored label.
    ASSERT_EQ(file.Open("s.iff"), 0);
    // The file was reopened, so these checks read what reached disk.
    Handle handle = file.GetResource(kTypeStringTable, 9);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(file.IsNative(handle));
    foundation::NameString name;
    file.GetResName(handle, name);
    EXPECT_STREQ(name.Data(), "table");
    file.ReleaseAndDispose(handle);
}

// Saving language 3 keeps language 1 as stored. Its first record is the set's "x" with language
// 1's comment "note" at that index, and the language is padded with copies of language 1's
// remaining records.
TEST_F(StringSetFileTest, SaveOfAnotherLanguageKeepsCopiesBesideIt)
{
    MakeFile("s.iff", [&](iResFile& file) {
        Put(file, kTypeStringTable, 9, "", LanguagePayloadOf({{1, "a", "note"}, {1, "b", ""}}));
    });
    IFFResFile2 file;
    ASSERT_EQ(file.Open("s.iff"), 0);
    StringSet set;
    set.Bind(&file, 9, kTypeStringTable, false, 2);  // language 3
    set.SetString(1, "x");
    ASSERT_EQ(set.Save(), 0);
    // Language 3 gets its own first string, the first language's comment, and a
    // copy of the second string.
    const Bytes expected =
        LanguagePayloadOf({{1, "a", "note"}, {1, "b", ""}, {3, "x", "note"}, {3, "b", ""}}) + std::string(4, '\xA3');
    EXPECT_EQ(Get(file, kTypeStringTable, 9), expected);

    StringSet back;
    back.Bind(&file, 9, kTypeStringTable, false, 2);
    // Read back in language 3, the set's string comes first, followed by the copy.
    ASSERT_EQ(back.Read(false, false), 0);
    EXPECT_EQ(Strings(back), (std::vector<std::string>{"x", "b"}));
}

// Save creates the missing resource. The set is bound to the caret type but is written as a string
// table at id 12: format -3 with one fill byte.
TEST_F(StringSetFileTest, SaveIntoAFileWithoutTheResource)
{
    MakeFile("s.iff", [](iResFile&) {});
    IFFResFile2 file;
    ASSERT_EQ(file.Open("s.iff"), 0);
    StringSet set;
    set.SetName("fresh");
    set.SetString(1, "only");
    set.Bind(&file, 12, kTypeCaretStrings, true, kCurrentLanguage);
    ASSERT_EQ(set.Save(), 0);
    bool found = false;
    EXPECT_EQ(Get(file, kTypeStringTable, 12, &found), LanguagePayloadOf({{1, "only", ""}}) + std::string("\xA3"))
        << "the caret type is stored as STR#";
    EXPECT_TRUE(found);
    foundation::FixedStringBuffer<64> text;
    // GetIndString reads index n of string table id. An index past the count or a missing id sets
    // the text to empty, replacing the earlier "only".
    file.GetIndString(text, 12, 1);
    EXPECT_STREQ(text.Data(), "only");
    file.GetIndString(text, 12, 2);
    EXPECT_STREQ(text.Data(), "") << "beyond the count";
    file.GetIndString(text, 13, 1);
    EXPECT_STREQ(text.Data(), "") << "no such set";
}

TEST_F(StringSetFileTest, SaveIntoAClosedFileFails)
{
    MakeFile("s.iff", [](iResFile&) {});
    IFFResFile2 file;
    ASSERT_EQ(file.Open("s.iff"), 0);
    file.Close();
    StringSet set;
    set.SetString(1, "x");
    // A closed file makes SaveAs return kErrNotOpen.
    EXPECT_EQ(set.SaveAs(&file, 1), kErrNotOpen);
    EXPECT_EQ(Strings(set), std::vector<std::string>{"x"}) << "the set is unchanged";
}

// ReadCatalogStrings takes the old chunk type when one exists (one.iff has both types). The new
// type gives the name at index 1 and the description at index 2. Without fallback, records only in
// languages 2 and 3 give empty strings and a result of 0. With fallback, each string comes from
// the first language that has its index.
TEST_F(StringSetFileTest, CatalogStrings)
{
    const Bytes ctss = LanguagePayloadOf({{1, "Name", ""}, {1, "Description", ""}});
    MakeFile("one.iff", [&](iResFile& file) {
        // The old format is C strings with the description first, so "only" becomes the
        // description and the name stays empty.
        Put(file, kTypeOldCatalogStrings, kCatalogStringsId, "", ToBytes(std::string("only\0", 5)));
        Put(file, kTypeCatalogStrings, kCatalogStringsId, "", ctss);
    });
    MakeFile("both.iff", [&](iResFile& file) {
        Put(file, kTypeOldCatalogStrings, kCatalogStringsId, "", ToBytes(std::string("desc\0name\0", 10)));
    });
    MakeFile("ctss.iff", [&](iResFile& file) { Put(file, kTypeCatalogStrings, kCatalogStringsId, "", ctss); });
    MakeFile("other.iff", [&](iResFile& file) {
        Put(file, kTypeCatalogStrings, kCatalogStringsId, "",
            LanguagePayloadOf({{2, "Name 2", ""}, {3, "Name 3", ""}, {3, "Desc 3", ""}}));
    });
    MakeFile("none.iff", [](iResFile&) {});

    struct Case {
        const char* path;
        bool fallback;
        std::int32_t result;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {"one.iff", false, 0, "", "only"},  // an old CATS comes first
        {"both.iff", false, 0, "name", "desc"},
        {"ctss.iff", false, 0, "Name", "Description"},
        {"other.iff", false, 0, "", ""},
        {"other.iff", true, 0, "Name 2", "Desc 3"},  // each from the first language that has it
        {"none.iff", true, kErrNotFound, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.fallback ? " with fallback" : ""));
        IFFResFile2 file;
        ASSERT_EQ(file.Open(c.path), 0);
        // Preset to "stale" so each case shows both fields overwritten, and none.iff shows them
        // emptied even on kErrNotFound.
        CatalogStrings strings{"stale", "stale"};
        EXPECT_EQ(ReadCatalogStrings(file, kCatalogStringsId, c.fallback, strings), c.result);
        EXPECT_EQ(strings.name, c.name);
        EXPECT_EQ(strings.description, c.description);
    }
}

TEST_F(StringSetFileTest, WriteCatalogStringsReplacesTheOldChunk)
{
    MakeFile("c.iff", [&](iResFile& file) {
        Put(file, kTypeOldCatalogStrings, kCatalogStringsId, "", ToBytes(std::string("old\0", 4)));
        Put(file, kTypeCatalogStrings, kCatalogStringsId, "catalog", LanguagePayloadOf({{1, "n", ""}, {2, "m", ""}}));
    });
    IFFResFile2 file;
    ASSERT_EQ(file.Open("c.iff"), 0);
    // Removes the old chunk and writes the name and description as language 1's records 1 and 2.
    // Language 2 keeps "m" and gains a copy of the new description; the label is kept.
    ASSERT_EQ(WriteCatalogStrings(file, kCatalogStringsId, {"A fine painting", "Dress up the walls."}), 0);
    bool found = true;
    Get(file, kTypeOldCatalogStrings, kCatalogStringsId, &found);
    EXPECT_FALSE(found) << "CATS removed";
    EXPECT_EQ(
        Get(file, kTypeCatalogStrings, kCatalogStringsId),
        LanguagePayloadOf(
            {{1, "A fine painting", ""}, {1, "Dress up the walls.", ""}, {2, "m", ""}, {2, "Dress up the walls.", ""}})
            + std::string(4, '\xA3'));
    ASSERT_EQ(file.Close(), 0);

    // Reopening confirms that the write reached disk.
    ASSERT_EQ(file.Open("c.iff"), 0);
    CatalogStrings strings;
    EXPECT_EQ(ReadCatalogStrings(file, kCatalogStringsId, true, strings), 0);
    EXPECT_EQ(strings.name, "A fine painting");
    EXPECT_EQ(strings.description, "Dress up the walls.");
    Handle handle = file.GetResource(kTypeCatalogStrings, kCatalogStringsId);
    foundation::NameString name;
    file.GetResName(handle, name);
    EXPECT_STREQ(name.Data(), "catalog") << "the label stays";
    file.ReleaseAndDispose(handle);
    EXPECT_EQ(file.CountResources(kTypeOldCatalogStrings), 0);
}

TEST_F(StringSetFileTest, SaveThatWouldOverflowTheRecordCountIsRefusedAndChangesNothing)
{
    // 20,000 strings of language 1 and one of language 2: saving pads language 2 to
    // 20,000 copies, 40,000 records in all, more than the 16-bit count holds.
    std::string records;
    for (int i = 0; i < 20000; ++i)
        records.append("\x01s\0\0", 4);  // code 1, "s", no comment
    records.append("\x02t\0\0", 4);      // code 2, "t"
    // 21 4E is 20,001 little-endian: the 20,000 language-1 records plus the one language-2 record.
    const Bytes stored = B({0xFD, 0xFF, 0x21, 0x4E}) + records;  // format -3, 20,001 records
    MakeFile("big.iff", [&](iResFile& file) { Put(file, kTypeStringTable, 5, "big", stored); });
    // A raw snapshot of the file, compared after the refused save.
    const std::string before = ReadFile("big.iff");

    IFFResFile2 file;
    ASSERT_EQ(file.Open("big.iff"), 0);
    StringSet set;
    set.Bind(&file, 5, kTypeStringTable, false, kCurrentLanguage);
    set.SetString(1, "changed");
    // The save is refused with kErrBadChunk, and after closing, the file's bytes match the
    // snapshot.
    EXPECT_EQ(set.Save(), kErrBadChunk);
    ASSERT_EQ(file.Close(), 0);
    EXPECT_EQ(ReadFile("big.iff"), before) << "nothing written";

    ASSERT_EQ(file.Open("big.iff"), 0);
    StringSet back;
    back.Bind(&file, 5, kTypeStringTable, false, kCurrentLanguage);
    // The read sees the stored records, not the unsaved "changed".
    ASSERT_EQ(back.Read(false, false), 0);
    EXPECT_EQ(back.Count(), 20000);
    EXPECT_STREQ(back.GetString(1), "s");
}

}  // namespace
