/*
 * Checks the string-set payload codec with no file behind it. Each test binds a StringSet to a
 * null file through Bound, then either feeds bytes to ReadPayload or builds a set with the setters
 * and calls WritePayload, and compares strings slot by slot through Strings. As the tests use it,
 * slot n holds language n + 1, so slot 0 is language 1. The three flags after the payload are
 * caret text, read all languages, and fall back to language 1. ConvertStringPayload runs before a
 * read only where a payload counts as stored without the native flag.
 */
#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

#include "ResFileSupport.h"
#include "iff/StringSet.h"

using namespace iff;

namespace {

// Binds to no file, with id 1 and the string-table type, so only the language argument matters.
// Returning the set lets a test chain ReadPayload or a setter onto the call.
StringSet& Bound(StringSet& set, std::uint8_t language = kCurrentLanguage)
{
    set.Bind(nullptr, 1, kTypeStringTable, false, language);
    return set;
}

// The byte order of a payload follows its chunk's native flag: the converter runs
// only on payloads stored without it.
TEST(StringPayloadTest, CStringsInEitherByteOrder)
{
    struct Case {
        const char* name;
        Bytes payload;
        // False makes the loop run the converter first, the way a chunk stored without the native
        // flag is read.
        bool stored_native;
        std::vector<std::string> expected;
    };
    // The payloads hold a third string beyond their count of two: a count read in
    // the wrong order (512) reads on to the end.
    const Bytes bigEndian = B({0xFF, 0xFF, 0x00, 0x02}) + std::string("one\0two\0three\0", 14);
    // The format word 0xFFFF reads the same in either byte order; only the count differs, stored
    // as 00 02 against 02 00.
    const Bytes littleEndian = B({0xFF, 0xFF, 0x02, 0x00}) + std::string("one\0two\0three\0", 14);
    const Case cases[] = {
        {"big-endian, not native", bigEndian, false, {"one", "two"}},
        {"big-endian, native", bigEndian, true, {"one", "two", "three"}},
        {"little-endian, native", littleEndian, true, {"one", "two"}},
        {"little-endian, not native", littleEndian, false, {"one", "two", "three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes payload = c.payload;
        // The converter swaps the format and count words. A big-endian count of 2 therefore reads
        // as 2, while the same swap on a little-endian payload turns 2 into 512.
        if (!c.stored_native)
            ConvertStringPayload(payload.data(), static_cast<std::uint32_t>(payload.size()));
        StringSet set;
        Bound(set).ReadPayload(payload, false, false, false);
        // Slot 0 is checked because these uncounted payloads also fill language 1, whatever
        // language the set is bound to.
        EXPECT_EQ(Strings(set, 0), c.expected);
    }
}

TEST(StringPayloadTest, ConverterSwapsFormatAndCount)
{
    struct Case {
        const char* name;
        Bytes stored;
        Bytes converted;
    };
    // The first word is swapped as a format word for -1, -2 and -3, and as a count otherwise.
    // Bytes after the two words, such as the trailing zero, the length byte 0x01 and 'A', stay
    // put. A word is swapped only when both its bytes are there, so the lone 0x07 and a one-byte
    // payload are left as they are.
    const Case cases[] = {
        {"C strings", B({0xFF, 0xFF, 0x00, 0x02, 0x00}), B({0xFF, 0xFF, 0x02, 0x00, 0x00})},
        {"commented", B({0xFF, 0xFE, 0x00, 0x02}), B({0xFE, 0xFF, 0x02, 0x00})},
        {"languages", B({0xFF, 0xFD, 0x00, 0x03}), B({0xFD, 0xFF, 0x03, 0x00})},
        {"length-prefixed", B({0x00, 0x02, 0x01, 0x41}), B({0x02, 0x00, 0x01, 0x41})},
        {"format word only", B({0xFF, 0xFF, 0x07}), B({0xFF, 0xFF, 0x07})},
        {"one byte", B({0x12}), B({0x12})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes payload = c.stored;
        // Converts in place over the buffer, with the size passed as 32 bits.
        ConvertStringPayload(payload.data(), static_cast<std::uint32_t>(payload.size()));
        EXPECT_EQ(payload, c.converted);
    }
}

// Format -3 records are a language code byte, the text and the comment. The insert index starts
// again at 1 whenever the code changes, so "fourth" (language 1 again after a language-2 record)
// is inserted at index 1, ahead of "first" and "second".
TEST(StringPayloadTest, LanguageWalkRestartsTheIndexAtEachChange)
{
    // FD FF is format -3 and 04 00 is the count of four. Each literal is split after its code byte
    // so the hex escape cannot take in a following hex-digit letter such as the 'f' of "first".
    // Explicit lengths keep the embedded zero bytes.
    const Bytes payload = B({0xFD, 0xFF, 0x04, 0x00})  //
        + std::string("\x01"
                      "first\0c1\0",
                      10)
        + std::string("\x01"
                      "second\0\0",
                      9)
        + std::string("\x02"
                      "third\0\0",
                      8)
        + std::string("\x01"
                      "fourth\0c4\0",
                      11);

    StringSet one;
    Bound(one).ReadPayload(payload, false, false, false);
    EXPECT_EQ(Strings(one, 0), (std::vector<std::string>{"fourth", "first", "second"}));
    EXPECT_STREQ(one.GetComment(1), "c4");
    EXPECT_STREQ(one.GetComment(2), "c1");
    // An empty stored comment reads back as "", not null.
    EXPECT_STREQ(one.GetComment(3), "");
    EXPECT_EQ(one.Count(1), 0) << "other languages are skipped";

    StringSet all;
    // The third flag reads every language rather than only the bound one.
    Bound(all).ReadPayload(payload, false, true, false);
    EXPECT_EQ(Strings(all, 1), std::vector<std::string>{"third"});
    EXPECT_TRUE(all.IsOwn(1, 1));
    // Slot 5, language 6, has no records of its own, so it is filled from slot 0.
    EXPECT_EQ(Strings(all, 5), Strings(all, 0)) << "empty languages get copies of the first";
    EXPECT_FALSE(all.IsOwn(1, 5));
    EXPECT_EQ(all.GetComment(1, 5), nullptr) << "copies carry no comment";

    StringSet third;
    // Bound to slot 2, language 3, which no record's code names.
    Bound(third, 2).ReadPayload(payload, false, false, false);
    EXPECT_EQ(third.Count(), 0) << "language 3 has no records";
    StringSet fallback;
    // With the fallback flag the empty language gets language 1's records in stored order, without
    // the index restart that put "fourth" first above.
    Bound(fallback, 2).ReadPayload(payload, false, false, true);
    EXPECT_EQ(Strings(fallback, 2), (std::vector<std::string>{"first", "second", "fourth"}))
        << "language 1's records in their order";
}

TEST(StringPayloadTest, FormatsAndTruncatedPayloads)
{
    struct Case {
        const char* name;
        Bytes payload;
        bool caret;
        std::vector<std::string> strings;
        std::vector<std::string> comments;  // empty: not checked
    };
    // Length-prefixed payloads begin with a little-endian count, then a length byte and the text
    // for each string. A length or count running past the data keeps only what is there. In the
    // C-string and commented formats a final unterminated string still counts, but a payload too
    // short for its count word yields nothing. In format -3 a code byte with nothing after it is
    // dropped, and codes 0 and 21 are skipped. Caret text keeps only what lies between paired
    // carets.
    const Case cases[] = {
        {"length-prefixed, 0xD5 and 0xA1",
         B({0x02, 0x00, 0x05, 'D', 0xA1, 'n', 0xD5, 't', 0x00}),
         false,
         {"Don't", ""},
         {}},
        {"length-prefixed, length past the end", B({0x02, 0x00, 0x05, 'a', 'b'}), false, {"ab"}, {}},
        {"length-prefixed, count past the end", B({0x05, 0x00, 0x01, 'a', 0x01, 'b'}), false, {"a", "b"}, {}},
        {"C strings, last one unterminated", B({0xFF, 0xFF, 0x05, 0x00, 'a', 0x00, 'b', 'c'}), false, {"a", "bc"}, {}},
        {"C strings, no count", B({0xFF, 0xFF, 0x05}), false, {}, {}},
        {"commented", B({0xFE, 0xFF, 0x02, 0x00}) + std::string("a\0ca\0b\0cb\0", 10), false, {"a", "b"}, {"ca", "cb"}},
        {"commented, comment missing at the end",
         B({0xFE, 0xFF, 0x03, 0x00}) + std::string("a\0ca\0b\0", 7),
         false,
         {"a", "b"},
         {"ca", "<absent>"}},
        {"languages, dangling language byte",
         B({0xFD, 0xFF, 0x09, 0x00})
             + std::string("\x01"
                           "a\0x\0\x01",
                           6),
         false,
         {"a"},
         {"x"}},
        {"languages, codes outside 1..20 skipped",
         B({0xFD, 0xFF, 0x03, 0x00})
             + std::string("\x00"
                           "z\0\0\x15"
                           "y\0\0\x01"
                           "a\0\0",
                           12),
         false,
         {"a"},
         {}},
        {"unknown format", B({0xFC, 0xFF, 0x01, 0x00, 'a', 0x00}), false, {}, {}},
        {"empty", B({}), false, {}, {}},
        {"caret",
         Bytes() + std::string("junk^one^ mid ^two^^three^ tail ^unpaired"),
         true,
         {"one", "two", "three"},
         {}},
        {"caret, empty string", Bytes() + std::string("^^"), true, {""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StringSet set;
        // Only the caret flag varies; all-languages and fallback stay off.
        Bound(set).ReadPayload(c.payload, c.caret, false, false);
        EXPECT_EQ(Strings(set, 0), c.strings);
        if (!c.comments.empty()) {
            std::vector<std::string> comments;
            for (int i = 1; i <= set.Count(); ++i)
                comments.push_back(set.GetComment(i) ? set.GetComment(i) : "<absent>");
            EXPECT_EQ(comments, c.comments);
        }
    }
}

// Format -1 carries no language codes. Bound to slot 3, its strings land in slot 3 and also in
// slot 0, while slot 1 stays empty.
TEST(StringPayloadTest, UncountedFormatsFillTheSetLanguageAndTheFirst)
{
    const Bytes payload = B({0xFF, 0xFF, 0x02, 0x00}) + std::string("a\0b\0", 4);
    StringSet set;
    Bound(set, 3).ReadPayload(payload, false, false, false);
    EXPECT_EQ(Strings(set, 3), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Strings(set, 0), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(set.Count(1), 0);
}

// WritePayload emits format -3 with records grouped by slot in slot order, each coded slot + 1. An
// absent comment is written as an empty string, and the records are followed by one 0xA3 byte per
// record.
TEST(StringPayloadTest, WriterGroupsBySlotAndLeavesTheFillByte)
{
    StringSet set;
    Bound(set);
    set.SetString(1, "a");
    set.SetComment(1, "c");
    set.SetString(2, "bb");
    // Writes slot 2, so its record carries code 0x03.
    set.SetString(1, "x", 2);
    const Bytes expected = B({0xFD, 0xFF, 0x03, 0x00,        // format -3, three records
                              0x01, 'a',  0x00, 'c',  0x00,  // language 1: text, comment
                              0x01, 'b',  'b',  0x00, 0x00,  // absent comment: empty
                              0x03, 'x',  0x00, 0x00,        // language 3
                              0xA3, 0xA3, 0xA3});            // one unused byte per record
    EXPECT_EQ(set.WritePayload(), expected);

    StringSet empty;
    // An unbound, empty set writes only the header with a zero count and no fill bytes.
    EXPECT_EQ(empty.WritePayload(), B({0xFD, 0xFF, 0x00, 0x00}));

    // The count is a signed 16-bit word over all languages: one record more would
    // be stored negative and read back as no strings.
    StringSet full;
    Bound(full);
    // 32,766 records in slot 0 plus one in slot 2 make 32,767, the largest positive 16-bit count,
    // stored as FF 7F.
    for (int i = 1; i <= 32766; ++i)
        full.SetString(i, "");
    full.SetString(1, "", 2);
    std::optional<Bytes> fits = full.WritePayload();
    ASSERT_TRUE(fits);
    EXPECT_EQ(Bytes(fits->begin(), fits->begin() + 4), B({0xFD, 0xFF, 0xFF, 0x7F}));
    // A 32,768th record makes WritePayload return an empty optional instead of a payload.
    full.SetString(2, "", 2);
    EXPECT_FALSE(full.WritePayload());
}

TEST(StringPayloadTest, RecordOperations)
{
    StringSet set;
    Bound(set);
    set.SetString(2, "ignored");
    EXPECT_EQ(set.Count(), 0) << "only count + 1 appends";
    set.SetString(1, "b");
    // Index 0 inserts before "b" and 9 appends after it. Index 3 then lands between "b" and "d".
    set.InsertString(0, "a");
    set.InsertString(9, "d");
    set.InsertString(3, "c");
    EXPECT_EQ(Strings(set, 0), (std::vector<std::string>{"a", "b", "c", "d"}));
    set.DeleteString(2);
    // Index 7 is past the count of three, so nothing is deleted.
    set.DeleteString(7);
    EXPECT_EQ(Strings(set, 0), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(set.GetString(4), nullptr);
    EXPECT_EQ(set.GetString(0), nullptr);
    set.SetComment(1, "note");
    set.SetComment(9, "ignored");
    EXPECT_STREQ(set.GetComment(1), "note");
    // Passing null clears the comment.
    set.SetComment(1, nullptr);
    EXPECT_EQ(set.GetComment(1), nullptr);

    // Writes slot 4 directly; it now holds one record.
    set.SetString(1, "z", 4);
    int slot = -1;
    // FindString also reports the slot it found the index in.
    EXPECT_STREQ(set.FindString(1, &slot), "a");
    EXPECT_EQ(slot, 0);
    set.SetString(1, "p", 6);
    set.SetString(2, "q", 6);
    // Index 2 resolves to slot 0's "c", even though slot 6 holds "q" there. Index 4 exists in no
    // slot, so the result is null.
    EXPECT_STREQ(set.FindString(2, &slot), "c");
    EXPECT_EQ(set.FindString(4, &slot), nullptr);
    EXPECT_TRUE(set.IsOwn(1, 4));
    EXPECT_FALSE(set.IsOwn(1, 0)) << "first-language records hold 0";
    // Slot 20 is past the last slot, so the write is dropped.
    set.SetString(1, "out of range", 20);
    EXPECT_EQ(set.Count(20), 0);
}

// CopyFrom replaces all of the target's records, including "old3" beyond the source's count, with
// the source's language. It also copies the name and clears the file, id and type.
TEST(StringPayloadTest, CopyFromTakesTheOtherLanguageAndUnbinds)
{
    StringSet source;
    // Bound to slot 2, so the setters below write language 3.
    source.Bind(nullptr, 5, kTypeCatalogStrings, false, 2);
    source.SetName("source");
    source.SetString(1, "one");
    source.SetComment(1, "c");
    source.SetString(2, "two");

    StringSet target;
    target.Bind(nullptr, 9, kTypeStringTable, false, 0);
    target.SetString(1, "old1");
    target.SetString(2, "old2");
    target.SetString(3, "old3");
    target.CopyFrom(source);
    EXPECT_EQ(Strings(target, 0), (std::vector<std::string>{"one", "two"}));
    EXPECT_STREQ(target.GetComment(1), "c");
    EXPECT_STREQ(target.GetComment(2), "") << "absent comments become empty";
    EXPECT_STREQ(target.Name().Data(), "source");
    EXPECT_EQ(target.File(), nullptr);
    EXPECT_EQ(target.Id(), 0);
    EXPECT_EQ(target.Type(), 0u);
}

// ParseOldCatalogStrings reads up to two zero-terminated strings, description first and then name.
// A missing one is empty, and an unterminated one runs to the end of the payload.
TEST(StringPayloadTest, OldCatalogStrings)
{
    struct Case {
        const char* name;
        std::string payload;
        std::string description;
        std::string catalogName;
    };
    const Case cases[] = {
        {"both", std::string("desc\0name\0", 10), "desc", "name"},
        {"one string", std::string("desc\0", 5), "desc", ""},
        {"unterminated", std::string("de", 2), "de", ""},
        {"empty", std::string(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes payload(c.payload.begin(), c.payload.end());
        CatalogStrings strings = ParseOldCatalogStrings(payload);
        EXPECT_EQ(strings.description, c.description);
        EXPECT_EQ(strings.name, c.catalogName);
    }
}

}  // namespace
