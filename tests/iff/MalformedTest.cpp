/*
 * Feeds damaged 2.5 and 1.0 files to IFFResFile2 and IFFResFile through Exercise, which opens the
 * file, loads everything, adds and writes one resource, then closes. Each outcome is checked
 * against a table: the open error, how many resources still load, and what Close returns. A
 * refused file must stay byte for byte as written. A 2.5 file that opens must reopen holding the
 * new three-byte resource. MapPayload and WithMap build resource-map chunks so that map fields can
 * be damaged one at a time.
 */
#include <gtest/gtest.h>

#include "IffFixture.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"

using namespace iff;
using namespace ifftest;

namespace {

// Opens, loads every resource of every type, writes one and closes: must never crash.
template <typename File> std::int32_t Exercise(const std::string& path, std::int32_t& loaded)
{
    File file;
    std::int32_t error = file.Open(path);
    // Returning here leaves loaded untouched, so the caller's -1 remains.
    if (error)
        return error;
    loaded = 0;
    // Type and resource indices are 1-based and run up to and including the counts.
    for (std::int16_t t = 1; t <= file.CountTypes(); ++t) {
        std::uint32_t type = file.GetIndType(t);
        for (std::int16_t i = 1; i <= file.CountResources(type); ++i)
            loaded += file.GetIndResource(type, i, ReconConverter) != nullptr;
    }
    Handle h = NewHandle(3);
    // The handle is disposed here only when AddResource refuses it, which keeps the fixture's
    // handle count even.
    if (file.AddResource(h, kSPR2, 1, "fuzz", false) == kNoError)
        file.WriteResource(h);
    else
        DisposeHandle(h);
    return file.Close();
}

Bytes MapPayload(std::int32_t typeCount, std::int32_t entryCount, std::int32_t offset)
{
    // The first twelve bytes are the stream header, with the tag in the last four, matching
    // ReconTest's serialised output.
    Bytes out = {0, 0, 0, 0, 0, 0, 0, 0, 'p', 'm', 's', 'r'};
    foundation::ByteWriter w(out);
    (void)w.seek(out.size());
    w.i32le(0);
    w.i32le(typeCount);
    w.tag(foundation::TypeCode("2RPS"));  // SPR2 as a little-endian int32
    w.i32le(entryCount);
    w.i32le(offset);
    w.i16le(1);
    w.i16le(0);
    w.bytes(std::string_view("a\0", 2));
    return out;
}

Bytes WithMap(Bytes image, const Bytes& payload, std::uint16_t flags = kFlagNative, std::uint32_t type = kTypeMap)
{
    // The map chunk starts where the image ends. For good, that is 64 header bytes plus a 96-byte
    // chunk, giving 160.
    std::uint32_t at = static_cast<std::uint32_t>(image.size());
    Append(image, Chunk2(type, 0, flags, "", payload));
    // Stores that offset big-endian in file-header bytes 60 to 63, so 160 becomes 0, 0, 0, 0xA0.
    for (int i = 0; i < 4; ++i)
        image[60 + i] = static_cast<std::uint8_t>(at >> (24 - 8 * i));
    return image;
}

TEST_F(IffFixture, MalformedTwoPointFiveFiles)
{
    Bytes good = Header25();
    Append(good, Chunk2(kSPR2, 1, 0, "a", Payload(20)));
    Bytes truncatedChunk = good;
    // 104 bytes: the whole file header and 40 of the chunk's 76 header bytes.
    truncatedChunk.resize(64 + 40);
    Bytes tooSmall = Header25();
    // 75 is one below the 76-byte header, so the second chunk is never reached.
    Append(tooSmall, Chunk2(kSPR2, 1, 0, "a", Payload(20), 75));
    Append(tooSmall, Chunk2(kSPR2, 2, 0, "b", Payload(20)));
    Bytes pastEnd = Header25();
    Append(pastEnd, Chunk2(kSPR2, 1, 0, "a", Payload(20), 5000));
    Bytes huge = Header25();
    // One above 0x40000000, which is one gigabyte.
    Append(huge, Chunk2(kSPR2, 1, 0, "a", Payload(20), 0x40000001));
    Bytes mapAnywhere = good;
    // 0x70 is 112, which lies between the chunk's start at 64 and its end at 160.
    mapAnywhere[63] = 0x70;  // the middle of the chunk
    Bytes mapBeyond = good;
    mapBeyond[60] = 0x7F;
    Bytes mapFree = WithMap(good, MapPayload(1, 1, 64), kFlagNative | kFlagFree);
    Bytes mapWrongType = WithMap(good, MapPayload(1, 1, 64), kFlagNative, foundation::TypeCode("rsmq"));
    Bytes shortBody = MapPayload(1, 1, 64);
    // Drops the last three bytes: the label letter, its zero and one flag byte.
    shortBody.resize(shortBody.size() - 3);
    Bytes mapShortBody = WithMap(good, shortBody);
    Bytes mapHugeCount = WithMap(good, MapPayload(0x7FFFFFFF, 1, 64));
    Bytes mapNegativeCount = WithMap(good, MapPayload(1, -1, 64));
    Bytes mapBadOffset = WithMap(good, MapPayload(1, 1, 0x7FFFFF00));
    // Seven bytes is fewer than the twelve-byte stream header.
    Bytes mapHeaderOnly = WithMap(good, Bytes{0, 0, 0, 0, 0, 0, 0});

    struct Case {
        const char* name;
        Bytes image;
        std::int32_t openError;
        std::int32_t loaded;  // resources that load
    };
    const Case cases[] = {
        {"good", good, kNoError, 1},
        {"empty file", {}, kErrNotIFF, 0},
        {"truncated file header", Bytes(good.begin(), good.begin() + 63), kErrNotIFF, 0},
        {"truncated chunk header", truncatedChunk, kNoError, 0},
        {"size below the header size ends the list", tooSmall, kNoError, 0},
        {"size beyond the file", pastEnd, kNoError, 0},
        {"size above a gigabyte ends the list", huge, kNoError, 0},
        {"map offset into a chunk", mapAnywhere, kNoError, 1},
        {"map offset beyond the file", mapBeyond, kNoError, 1},
        {"freed map", mapFree, kNoError, 1},
        {"map of the wrong type", mapWrongType, kNoError, 2},  // scanned: an ordinary chunk
        {"map body ends early", mapShortBody, kNoError, 2},    // scanned: SPR2 and the rsmp chunk itself
        {"map with a huge type count", mapHugeCount, kNoError, 2},
        {"map with a negative entry count", mapNegativeCount, kNoError, 2},
        {"map entry far out", mapBadOffset, kNoError, 0},
        {"map payload shorter than its header", mapHeaderOnly, kNoError, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.image);
        std::int32_t loaded = -1;
        std::int32_t error = Exercise<IFFResFile2>(Path(), loaded);
        if (c.openError) {
            EXPECT_EQ(error, c.openError);
            EXPECT_EQ(ReadFile(), c.image) << "a refused file is left alone";
        } else {
            EXPECT_EQ(error, kNoError);
            EXPECT_EQ(loaded, c.loaded);
            // Whatever came in, what goes out opens and holds the new resource.
            IFFResFile2 again;
            ASSERT_EQ(again.Open(Path()), kNoError);
            Handle h = again.GetResource(kSPR2, 1);
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(GetHandleSize(h), 3u);
            again.Close();
        }
    }
}

TEST_F(IffFixture, MalformedOnePointOhFiles)
{
    Bytes good = Header10();
    Append(good, Chunk10(kSPR2, 1, 0, -1, Payload(8)));
    Bytes tooSmall = good;
    // Chunk offset 7 is the low byte of the big-endian size. Setting it to 15 puts the size one
    // below the 16-byte header.
    tooSmall[64 + 7] = 15;
    Bytes pastEnd = good;
    // Chunk offset 6 adds 0x1000, taking the size from 24 to 4120 in an 88-byte file.
    pastEnd[64 + 6] = 0x10;
    Bytes badNames = good;
    Append(badNames,
           Chunk10(kTypeNameList, 1, kFlagInternal, -1, {0, 0, 0, 0, 0, 0, 0, 0, 'E', 'M', 'A', 'N', 5, 0, 0, 0}));
    Bytes oldNamesCut = good;
    Append(oldNamesCut, Chunk10(kTypeNameList, 0, kFlagInternal, -1, {1, 0, 0, 0, 200, 'a'}));
    struct Case {
        const char* name;
        Bytes image;
        std::int32_t loaded;
        std::int32_t closed;
    };
    const Case cases[] = {
        {"good", good, 1, kNoError},
        // Nothing can go behind a chunk the scan cannot walk past: the writes and the
        // name list at close are refused and the file stays as it was.
        {"size below the header", tooSmall, 0, kErrBadChunk},
        // The broken chunk is the resource replaced: freed, its space is reused.
        {"size beyond the file", pastEnd, 0, kNoError},
        {"name list body ends early", badNames, 1, kNoError},
        {"old name record cut short", oldNamesCut, 1, kNoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.image);
        std::int32_t loaded = -1;
        EXPECT_EQ(Exercise<IFFResFile>(Path(), loaded), c.closed);
        EXPECT_EQ(loaded, c.loaded);
        // Only a failed close must leave the file unchanged, since a successful one may have
        // written.
        if (c.closed != kNoError) {
            EXPECT_EQ(ReadFile(), c.image);
        }
    }
}

// A chunk put behind the end of a 1.0 chunk list would be written, reported as
// stored and never found again; every writable close would add another name list.
TEST_F(IffFixture, OnePointOhWritesNeverLandWhereTheScanCannotReach)
{
    Bytes start = Header10();
    Append(start, Chunk10(kSPR2, 1, 0, -1, Payload(4)));
    Bytes broken = start;
    // A whole header whose size, 8, is below the header's own; bytes follow it.
    Append(broken, Bytes{'B', 'A', 'D', '!', 0, 0, 0, 8, 0, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4});
    Bytes overrun = start;
    Append(overrun, Chunk10(kSPR2, 2, 0, -1, Payload(4)));
    overrun[overrun.size() - 20 + 6] = 0x10;  // claims 4 KiB more than the file holds
    struct Case {
        const char* name;
        Bytes image;
    };
    for (const Case& c : {Case{"chunk below its header size", broken}, Case{"last chunk past the end", overrun}}) {
        SCOPED_TRACE(c.name);
        WriteFile(c.image);
        IFFResFile file;
        ASSERT_EQ(file.Open(Path()), kNoError);
        Handle h = HandleOf(Payload(6));
        // The add is accepted in memory; only the write and the close refuse.
        ASSERT_EQ(file.AddResource(h, kSPR2, 9, "new", true), kNoError);
        EXPECT_EQ(file.WriteResource(h), kErrBadChunk);
        EXPECT_EQ(file.Close(), kErrBadChunk);
        EXPECT_EQ(ReadFile(), c.image);

        // What was there still reads.
        ASSERT_EQ(file.Open(Path()), kNoError);
        Handle first = file.GetResource(kSPR2, 1);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(BytesOf(first), Payload(4));
        EXPECT_EQ(file.GetResource(kSPR2, 9), nullptr);
        file.Close();
    }
}

}  // namespace
