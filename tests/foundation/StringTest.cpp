/*
 * Tests FixedString, which appends into a caller-owned buffer and keeps at most capacity - 1
 * characters plus a NUL, and its buffer-owning variants. It also tests the path-splitting helpers
 * and CTGString's trimming, comparison, copying and range checks, including the exception texts
 * they throw.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "foundation/CTGString.h"
#include "foundation/FixedString.h"

using namespace foundation;

namespace {

TEST(FixedStringTest, AppendTruncatesAtCapacity)
{
    struct Case {
        const char* name;
        std::int32_t capacity;
        const char* start;
        const char* text;
        std::int32_t count;
        std::int32_t copied;
        const char* result;
    };
    // A count of -1 means the whole text, and `copied` is what was actually appended. With
    // capacity 8 and "ab" present, only 5 of the 10 digits fit.
    const Case cases[] = {
        {"cut to capacity - 1", 8, "ab", "0123456789", -1, 5, "ab01234"},
        {"count stops at a NUL in text", 8, "", "x", 3, 1, "x"},
        {"count limits", 8, "a", "bcdef", 2, 2, "abc"},
        {"exact fit", 4, "a", "bc", -1, 2, "abc"},
        {"already full", 4, "abc", "d", -1, 0, "abc"},
        {"zero count", 8, "a", "bc", 0, 0, "a"},
        {"capacity one holds nothing", 1, "", "abc", -1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[16];
        // Filling with 'Z' lets the check at buffer[capacity] catch any write past the capacity;
        // every capacity here is below 16.
        std::memset(buffer, 'Z', sizeof buffer);
        FixedString s(buffer, c.capacity);
        s.Append(c.start);
        EXPECT_EQ(s.Append(c.text, c.count), c.copied);
        EXPECT_STREQ(s.Data(), c.result);
        EXPECT_EQ(s.Length(), static_cast<std::int32_t>(std::strlen(c.result)));
        EXPECT_EQ(buffer[c.capacity], 'Z') << "wrote past the buffer";
    }
}

TEST(FixedStringTest, NullAppendLeavesString)
{
    NameString s("abc");
    // A null text appends nothing, whatever the count.
    EXPECT_EQ(s.Append(nullptr, -1), 0);
    EXPECT_EQ(s.Append(nullptr, 5), 0);
    EXPECT_STREQ(s.Data(), "abc");
}

TEST(FixedStringTest, AssignAppendCharIntAndClear)
{
    FixedStringBuffer<8> s;
    s.Assign("hello");
    s.AppendChar('!');
    EXPECT_STREQ(s.Data(), "hello!");
    s.Assign("n=");
    s.AppendInt(-1234);
    EXPECT_STREQ(s.Data(), "n=-1234");
    s.Assign("n=");
    // Capacity 8 leaves 7 characters, and "n=" uses 2, so only "12345" of the number fits.
    s.AppendInt(123456789);  // cut like any text
    EXPECT_STREQ(s.Data(), "n=12345");
    NameString other("copy");
    s.Assign(other);
    EXPECT_STREQ(s.Data(), "copy");
    // The count takes only the first 2 characters of `other`.
    s.Append(other, 2);
    EXPECT_STREQ(s.Data(), "copyco");
    EXPECT_EQ(s.Clear(), s.Data());
    EXPECT_EQ(s.Length(), 0);
    // Self-assignment is checked both while empty and while holding text.
    s.Assign(s);  // assigning to itself keeps the text
    s.Assign("xy");
    s.Assign(s);
    EXPECT_STREQ(s.Data(), "xy");
}

TEST(FixedStringTest, CharAtOutsideTextIsZero)
{
    NameString s("abc");
    // Any index outside the text gives 0, both below it and past its end.
    EXPECT_EQ(s.CharAt(-1), 0);
    EXPECT_EQ(s.CharAt(3), 0);
    EXPECT_EQ(s.CharAt(63), 0);
    EXPECT_EQ(s.CharAt(0), 'a');
    EXPECT_EQ(s.CharAt(2), 'c');
}

TEST(FixedStringTest, Compare)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Compare returns only -1, 0 or 1 and compares unsigned bytes. So 'A' (0x41) sorts before 'a',
    // and 0xE9 sorts after 'z'.
    const Case cases[] = {
        {"abc", "abc", 0}, {"abc", "abd", -1}, {"abd", "abc", 1}, {"ab", "abc", -1},
        {"abc", "ab", 1},  {"ABC", "abc", -1}, {"\xe9", "z", 1},  // unsigned bytes
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        NameString a(c.a), b(c.b);
        EXPECT_EQ(a.Compare(b), c.expected);
    }
}

TEST(FixedStringTest, CompareNoCase)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // CompareNoCase returns the difference of the first differing bytes after folding to
    // lowercase, as '[' - 'a' shows. If one string is a prefix of the other it returns the length
    // difference: "ab" against "ABCD" gives 2 - 4 = -2.
    const Case cases[] = {
        {"ABC", "abd", 'c' - 'd'},     {"abc", "ab", 1},      {"ab", "ABCD", -2},
        {"Hello", "hELLO", 0},         {"[", "a", '[' - 'a'},  // '[' is not folded, even though it sits just after 'Z'
        {"\xc9", "\xe9", 0xC9 - 0xE9},                         // only ASCII letters fold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        NameString a(c.a), b(c.b);
        EXPECT_EQ(a.CompareNoCase(b), c.expected);
        EXPECT_EQ(a.CompareNoCase(c.b, static_cast<std::int32_t>(std::strlen(c.b))), c.expected);
    }
    NameString s("abcdef");
    // Traced: the first 3 characters match "ABC" without case, so the result is the length
    // difference 6 - 3.
    EXPECT_EQ(s.CompareNoCase("ABCxyz", 3), 3) << "only `length` bytes of the text count";
}

TEST(PathTest, SplitPath)
{
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    };
    // The folder part runs through the last slash or backslash, so a dot in a folder name is
    // ignored. The extension starts at the last dot of the file part, which makes ".hidden" all
    // extension.
    const Case cases[] = {
        {"dir/b.c/file.iff", "dir/b.c/", "file", ".iff"},
        {"name", "", "name", ""},
        {"dir/sub.x/file", "dir/sub.x/", "file", ""},
        {"C:\\Games\\Nimos\\obj.tar.iff", "C:\\Games\\Nimos\\", "obj.tar", ".iff"},
        {"a\\b/c.d", "a\\b/", "c", ".d"},
        {"dir\\", "dir\\", "", ""},
        {".hidden", "", "", ".hidden"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PathString dir, name;
        FixedStringBuffer<8> ext;
        SplitPath(c.path, dir, name, ext);
        EXPECT_STREQ(dir.Data(), c.dir);
        EXPECT_STREQ(name.Data(), c.name);
        EXPECT_STREQ(ext.Data(), c.ext);

        PathString file;
        FileNameOfPath(c.path, file);
        EXPECT_EQ(file.View(), std::string(c.name) + c.ext);

        PathString stem;
        // A buffer of 5 holds 4 characters, so ".hidden" is cut to ".hid", as the substr(0, 4)
        // expectation shows.
        FixedStringBuffer<5> shortExt;
        PathWithoutExtension(c.path, stem, shortExt);
        EXPECT_EQ(stem.View(), std::string(c.dir) + c.name);
        EXPECT_EQ(shortExt.View(), std::string(c.ext).substr(0, 4));
    }
}

TEST(PathTest, OutputsAreClearedAndMayAliasThePath)
{
    PathString path("folder\\Picture.JPG");
    PathString dir("old"), name("old"), ext("old");
    // Outputs that start as "old" are overwritten, not appended to.
    SplitPath(path.View(), dir, name, ext);
    EXPECT_STREQ(dir.Data(), "folder\\");
    // A view of `path` is read while `path` itself is the output, and the file name still comes
    // out whole.
    FileNameOfPath(path.View(), path);
    EXPECT_STREQ(path.Data(), "Picture.JPG");
}

TEST(CTGStringTest, TrimOnlySpaces)
{
    struct Case {
        const char* text;
        const char* left;
        const char* right;
        const char* both;
    };
    // Only spaces are trimmed, so tabs stay at both ends.
    const Case cases[] = {
        {"   ", "", "", ""},
        {"  a b  ", "a b  ", "  a b", "a b"},
        {"\ta \t", "\ta \t", "\ta \t", "\ta \t"},
        {"", "", "", ""},
        {" x", "x", " x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        CTGString left(c.text), right(c.text), both(c.text);
        left.TrimLeft();
        right.TrimRight();
        both.Trim();
        EXPECT_EQ(left.str(), c.left);
        EXPECT_EQ(right.str(), c.right);
        EXPECT_EQ(both.str(), c.both);
    }
}

TEST(CTGStringTest, TrimGoesThroughTheVirtualTable)
{
    // Trim reaches TrimLeft and TrimRight through virtual calls. This override of TrimLeft does
    // nothing, so the leading spaces stay.
    struct Counting : CTGString {
        using CTGString::CTGString;
        int lefts = 0, rights = 0;
        void TrimLeft() override { ++lefts; }
        void TrimRight() override
        {
            ++rights;
            CTGString::TrimRight();
        }
    };
    Counting s("  a  ");
    s.Trim();
    EXPECT_EQ(s.lefts, 1);
    EXPECT_EQ(s.rights, 1);
    EXPECT_EQ(s.str(), "  a");
}

TEST(CTGStringTest, ComparisonIsUnsignedBytewise)
{
    EXPECT_LT(CTGString("ab"), CTGString("abc"));
    // 'B' is 0x42 and 'a' is 0x61, and 0x80 as an unsigned byte sorts after 'z'.
    EXPECT_LT(CTGString("B"), CTGString("a"));
    EXPECT_LT(CTGString("z"), CTGString("\x80"));
    // Bytes after an embedded NUL still take part in the comparison.
    EXPECT_EQ(CTGString(std::string_view("a\0b", 3)).compare(CTGString(std::string_view("a\0c", 3))), -1);
    EXPECT_EQ(CTGString("same").compare("same"), 0);
}

TEST(CTGStringTest, CopiesAreIndependent)
{
    CTGString a("one");
    CTGString b = a;
    a.append(" two");
    a[0] = 'O';
    EXPECT_EQ(b.str(), "one");
    EXPECT_EQ(a.str(), "One two");
    EXPECT_EQ((a + "!" + b).str(), "One two!one");
    EXPECT_EQ(a.substr(4).str(), "two");
    // A count running past the end erases through the end.
    EXPECT_EQ(a.erase(3, 100).str(), "One");
}

TEST(CTGStringTest, MisuseThrowsWithItsText)
{
    CTGString s("abc");
    auto expectOutOfRange = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Out of range exception occurred");
        }
    };
    // operator[] is range-checked, so index 3 on a 3-character string throws.
    expectOutOfRange([&] { (void)s[3]; });
    expectOutOfRange([&] { (void)s.at(100); });
    expectOutOfRange([&] { s.substr(4); });
    expectOutOfRange([&] { s.erase(4); });
    EXPECT_EQ(s.substr(3).str(), "");  // the end itself is a valid position

    // Lengths are 32-bit counts; the check comes before anything is read or allocated.
    try {
        // 0x100000000 does not fit a 32-bit length, so append throws and `s` is left as "abc".
        s.append("x", std::size_t{0x100000000});
        ADD_FAILURE() << "no exception";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "Length exception occurred");
    }
    EXPECT_EQ(s.str(), "abc");
}

}  // namespace
