/*
 * Exercises IFFResFile, the 1.0-format reader and writer, against images built with Header10 and
 * Chunk10 or made by Create, and checks both API results and the bytes read back. Resource names
 * are not kept in chunk headers: each chunk refers by a key (fourth Chunk10 argument, -1 for none)
 * to an entry in an internal name-list chunk. That list is rewritten at Close only when names
 * change. Enumeration by index runs against file order, and the 1.0 format has no variants.
 */
#include <gtest/gtest.h>

#include "IffFixture.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"

using namespace iff;
using namespace ifftest;

namespace {

// Second resource type beside kBMP, so type enumeration has two entries to order.
constexpr std::uint32_t kSTR = foundation::TypeCode("STR#");

using ResFile10Test = IffFixture;

// Create writes the file but leaves it closed; the file holds the 64-byte header and a name-list
// chunk with id 1, internal and native flags, no name key and the fixed 16-byte payload of an
// empty list.
TEST_F(ResFile10Test, NewFileHoldsAnEmptyNameList)
{
    IFFResFile file;
    ASSERT_EQ(file.Create(Path()), kNoError);
    EXPECT_FALSE(file.IsOpen());
    Bytes expected = Header10();
    // The explicit length 64 keeps the embedded zero bytes in the compared header text.
    ASSERT_EQ(std::string(expected.begin(), expected.end()),
              std::string("IFF FILE 1.0:TYPE FOLLOWED BY SIZE\0 PELLO KRATHWIN & TORVA 1996\0", 64));
    Append(expected,
           Chunk10(kTypeNameList, 1, kFlagInternal | kFlagNative, -1,
                   {0, 0, 0, 0, 0, 0, 0, 0, 'E', 'M', 'A', 'N', 0, 0, 0, 0}));
    EXPECT_EQ(ReadFile(), expected);
    // Suspend on a file that was never opened fails with kErrOpenFailed.
    EXPECT_EQ(file.Suspend(), kErrOpenFailed);
}

// Chunks in file order are BMP 1, STR 2, BMP 3, then a free chunk with a 4-byte payload.
TEST_F(ResFile10Test, EnumerationRunsAgainstFileOrder)
{
    Bytes image = Header10();
    Append(image, Chunk10(kBMP, 1, 0, -1, {1}));
    Append(image, Chunk10(kSTR, 2, 0, -1, {2}));
    Append(image, Chunk10(kBMP, 3, 0, -1, {3}));
    Append(image, Chunk10(kTypeFree, 0, kFlagFree, -1, Payload(4)));
    WriteFile(image);

    IFFResFile file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    // FreeBytes counts the whole free chunk: 20 for a 4-byte payload, so a 1.0 chunk header here
    // takes 16 bytes.
    EXPECT_EQ(file.FreeBytes(), 20);
    // Three resources but two types; the free chunk is not a type.
    EXPECT_EQ(file.CountTypes(), 2);
    EXPECT_EQ(file.GetIndType(1), kSTR);
    EXPECT_EQ(file.GetIndType(0), kSTR) << "an index below 1 counts as 1";
    EXPECT_EQ(file.GetIndType(2), kBMP);
    // An index past the type count gives 0 and sets kErrTypeIndex.
    EXPECT_EQ(file.GetIndType(3), 0u);
    EXPECT_EQ(file.GetError(), kErrTypeIndex);
    // Index 1 is the later chunk, id 3, and index 2 the earlier, id 1.
    EXPECT_EQ(BytesOf(file.GetIndResource(kBMP, 1)), Bytes{3});
    EXPECT_EQ(BytesOf(file.GetIndResource(kBMP, 2)), Bytes{1});
    // Any non-zero variant fails with kErrNoVariants, while variant 0 falls through to the plain
    // lookup.
    EXPECT_EQ(file.GetResourceVariant(kBMP, 1, 2), nullptr);
    EXPECT_EQ(file.GetError(), kErrNoVariants);
    EXPECT_EQ(BytesOf(file.GetResourceVariant(kBMP, 1, 0)), Bytes{1});
    file.Close();
}

TEST_F(ResFile10Test, NamesLiveInTheNameList)
{
    IFFResFile file;
    ASSERT_EQ(file.Create(Path()), kNoError);
    ASSERT_EQ(file.Open(Path()), kNoError);
    Handle a = HandleOf({1, 2});
    Handle b = HandleOf({3});
    ASSERT_EQ(file.AddResource(a, kBMP, 10, "Picture", false), kNoError);
    // Empty name, native flag set, for the IsNative checks after reopening.
    ASSERT_EQ(file.AddResource(b, kBMP, 11, "", true), kNoError);
    ASSERT_EQ(file.AddResourceVariant(HandleOf({4}), kSTR, 1, "ignored", 5, false), kNoError)
        << "the base Add: no name, no variant";
    // Renaming with a non-zero variant is refused.
    EXPECT_EQ(file.SetResInfo(a, 10, "x", 1), kErrNoVariants);
    ASSERT_EQ(file.Close(), kNoError);

    ASSERT_EQ(file.Open(Path()), kNoError);
    // The lookup name differs from "Picture" only in case and still matches.
    Handle named = file.GetNamedResource(kBMP, "PICTURE");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(BytesOf(named), (Bytes{1, 2}));
    foundation::NameString name;
    file.GetResName(named, name);
    EXPECT_EQ(name.View(), "Picture");
    EXPECT_TRUE(file.IsNative(file.GetResource(kBMP, 11)));
    EXPECT_FALSE(file.IsNative(named));
    Handle str = file.GetResource(kSTR, 1);
    file.GetResName(str, name);
    // A resource added without a name reports an empty one.
    EXPECT_EQ(name.View(), "");

    ASSERT_EQ(file.SetResInfo(named, 12, "Renamed", 0), kNoError);
    foundation::NameString unique("renamed");
    file.MakeUniqueName(kBMP, unique);
    // "renamed" clashes without regard to case with "Renamed", so a digit is appended, starting at
    // 0.
    EXPECT_EQ(unique.View(), "renamed0");
    // Ids in use are 10 to 12, yet the next free id is 129, the lowest it returns.
    EXPECT_EQ(file.NextFreeId(kBMP), 129);
    ASSERT_EQ(file.Close(), kNoError);

    ASSERT_EQ(file.Open(Path()), kNoError);
    Handle renamed = file.GetNamedResource(kBMP, "renamed");
    ASSERT_NE(renamed, nullptr);
    std::int16_t id = 0;
    file.GetResId(renamed, id);
    EXPECT_EQ(id, 12);
    // After the rename the old name no longer finds anything.
    EXPECT_EQ(file.GetNamedResource(kBMP, "Picture"), nullptr);
    file.Close();
}

TEST_F(ResFile10Test, OlderNameListIsRead)
{
    Bytes names = {
        7, 0, 0, 0, 5, 'F', 'r', 'a', 'm', 'e',  // key 7 (little-endian), length 5
        9, 0, 0, 0, 2, 'N', 'o',                 // key 9
    };
    Bytes image = Header10();
    // BMP 1 points at key 9 and BMP 2 at key 7, so each lookup below also checks the key link, not
    // chunk order.
    Append(image, Chunk10(kBMP, 1, 0, 9, {1}));
    Append(image, Chunk10(kBMP, 2, 0, 7, {2}));
    // The list is flagged internal only, without kFlagNative, in the older keyed record layout.
    Append(image, Chunk10(kTypeNameList, 0, kFlagInternal, -1, names));
    WriteFile(image);

    IFFResFile file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    EXPECT_EQ(BytesOf(file.GetNamedResource(kBMP, "frame")), Bytes{2});
    EXPECT_EQ(BytesOf(file.GetNamedResource(kBMP, "no")), Bytes{1});
    EXPECT_EQ(file.CountTypes(), 1) << "the internal list stays apart";
    ASSERT_EQ(file.Close(), kNoError);
    EXPECT_EQ(ReadFile(), image) << "unchanged names are not rewritten";
}

TEST_F(ResFile10Test, CompactionAndStoredNameListAfterChange)
{
    Bytes image = Header10();
    Append(image, Chunk10(kTypeFree, 0, kFlagFree, -1, Payload(10240 + 100)));  // 10297 left after two splits
    Append(image, Chunk10(kBMP, 1, 0, -1, Payload(30)));
    WriteFile(image);

    IFFResFile file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    // The new STR chunk and a fresh name list go into the free chunk.
    ASSERT_EQ(file.AddResource(HandleOf(Payload(5)), kSTR, 4, "s", false), kNoError);
    ASSERT_EQ(file.Close(), kNoError);

    Bytes bytes = ReadFile();
    foundation::ByteReader r(bytes);
    // Chunks start after the 64-byte header; each is skipped by its size field.
    ASSERT_TRUE(r.seek(64));
    std::vector<std::uint32_t> types;
    while (!r.atEnd()) {
        std::size_t at = r.position();
        auto header = ReadChunkHeader(r, Layout::V10);
        ASSERT_TRUE(header);
        types.push_back(header->type);
        ASSERT_TRUE(r.seek(at + header->size));
    }
    // The name list and the new resource were placed in the free chunk, then compaction
    // removed what was left of it.
    EXPECT_EQ(std::count(types.begin(), types.end(), kTypeFree), 0);
    // The BMP, the new STR and the name list remain.
    EXPECT_EQ(types.size(), 3u);
    ASSERT_EQ(file.Open(Path()), kNoError);
    EXPECT_EQ(BytesOf(file.GetResource(kBMP, 1)), Payload(30));
    // "S" finds the resource named "s": lookup ignores case.
    EXPECT_EQ(BytesOf(file.GetNamedResource(kSTR, "S")), Payload(5));
    file.Close();
}

// A 2.5 header is refused, and the file stays unchanged.
TEST_F(ResFile10Test, TwoPointOhFileIsRefused)
{
    Bytes image = Header25();
    WriteFile(image);
    IFFResFile file;
    EXPECT_EQ(file.Open(Path()), kErrNotIFF);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadFile(), image);
}

TEST_F(ResFile10Test, LongNamesAreFoundByTheNameTheyWereAddedUnder)
{
    const std::string longName(70, 'N');
    ASSERT_EQ(IFFResFile().Create(Path()), kNoError);
    IFFResFile file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    Handle h = HandleOf({7});
    ASSERT_EQ(file.AddResource(h, kBMP, 1, longName, false), kNoError);
    EXPECT_EQ(file.GetNamedResource(kBMP, longName), h);
    ASSERT_EQ(file.Close(), kNoError);

    ASSERT_EQ(file.Open(Path()), kNoError);
    Handle found = file.GetNamedResource(kBMP, longName);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(BytesOf(found), Bytes{7});
    // A 63-character lowercase name also matches, both lookups resolving to the one resource.
    EXPECT_EQ(file.GetNamedResource(kBMP, std::string(63, 'n')), found);
    file.Close();
}

}  // namespace
