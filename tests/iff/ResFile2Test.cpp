/*
 * Tests IFFResFile2, the 2.5-format resource file, against images built by the fixture and against
 * its own output read back byte for byte. A file is a 64-byte header whose last four bytes hold
 * the big-endian offset of a map chunk, then chunks with a 76-byte header: type at 0, size at 4,
 * id at 8 and a 64-byte label from 12. Opening reads the map; the first change on disk frees the
 * old map and zeroes that offset, and Close serialises a new map into free space or at the end.
 * Tests cover placing chunks in free space by exact fit, split, merge or append, compaction past a
 * free-space threshold, labels, variants, handle ownership, header checks and bad map entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "IffFixture.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"

using namespace iff;
using namespace ifftest;

namespace {

// Fixture adding a chunk walker and a builder that writes resources through the class under test.
class ResFile2Test : public IffFixture {
protected:
    // The chunks of a file, walked from offset 64 by their size fields.
    std::vector<ChunkHeader> Walk(const Bytes& bytes)
    {
        // Collected headers in file order, free chunks and the map included.
        std::vector<ChunkHeader> chunks;
        foundation::ByteReader r(bytes);
        // Chunks begin after the 64-byte file header.
        EXPECT_TRUE(r.seek(64));
        while (!r.atEnd()) {
            std::size_t at = r.position();
            auto header = ReadChunkHeader(r, Layout::V2);
            // A size below 76 cannot hold a chunk header and would stall or rewind the walk, so it
            // ends the walk as a failure, as does a seek past the end.
            if (!header || header->size < 76 || !r.seek(at + header->size)) {
                ADD_FAILURE() << "broken chunk at " << at;
                break;
            }
            chunks.push_back(*header);
        }
        return chunks;
    }

    // Creates a file with the given resources written and closed.
    void MakeFile(const std::vector<std::pair<std::int16_t, Bytes>>& resources, std::uint32_t type = kSPR2)
    {
        IFFResFile2 file;
        ASSERT_EQ(file.Create(Path()), kNoError);
        ASSERT_EQ(file.Open(Path()), kNoError);
        for (const auto& [id, payload] : resources) {
            Handle h = HandleOf(payload);
            // Each label is "r" plus the id, which later lookups such as "R200" or "r1" rely on.
            ASSERT_EQ(file.AddResource(h, type, id, "r" + std::to_string(id), false), kNoError);
            // Without WriteResource the add stays in memory and an otherwise unchanged file drops
            // it at Close.
            ASSERT_EQ(file.WriteResource(h), kNoError);
        }
        ASSERT_EQ(file.Close(), kNoError);
    }
};

// Create writes only the header, whose last four bytes, the map offset, are zero as no map exists
// yet.
TEST_F(ResFile2Test, NewFileIsTheBareHeader)
{
    IFFResFile2 file;
    ASSERT_EQ(file.Create(Path()), kNoError);
    EXPECT_FALSE(file.IsOpen());
    const Bytes expected =
        ToBytes(std::string_view("IFF FILE 2.5:TYPE FOLLOWED BY SIZE\0 PELLO KRATHWIN & TORVA 1\0\0\0\0", 64));
    EXPECT_EQ(ReadFile(), expected);
    // Create refuses a path that already exists.
    EXPECT_EQ(file.Create(Path()), kErrFileExists);
}

TEST_F(ResFile2Test, FirstResourceAndMapBytes)
{
    IFFResFile2 file;
    ASSERT_EQ(file.Create(Path()), kNoError);
    ASSERT_EQ(file.Open(Path()), kNoError);
    Handle h = HandleOf({1, 2, 3, 4});
    ASSERT_EQ(file.AddResource(h, kSPR2, 1, "abc", false), kNoError);
    ASSERT_EQ(file.WriteResource(h), kNoError);
    ASSERT_EQ(file.Close(), kNoError);

    Bytes expected = Header25(144);  // the map follows the one 80-byte chunk
    // One 80-byte chunk: the 76-byte header and the 4-byte payload, at offset 64, so the map
    // starts at 144.
    Append(expected, Chunk2(kSPR2, 1, 0x0000, "abc", {1, 2, 3, 4}));
    const Bytes map = {
        0,   0,   0,   0,    // order byte: little-endian body, three zero bytes
        0,   0,   0,   0,    // version 0
        'p', 'm', 's', 'r',  // type tag `rsmp`, little-endian
        0,   0,   0,   0,    // free bytes
        1,   0,   0,   0,    // one type
        '2', 'R', 'P', 'S',  // SPR2, little-endian
        1,   0,   0,   0,    // one entry
        64,  0,   0,   0,    // at offset 64
        1,   0,              // id 1
        0,   0,              // flags
        'a', 'b', 'c', 0,    // label; ends at an even position, no pad
    };
    // The map itself is a chunk with id 0, the native flag and an empty label.
    Append(expected, Chunk2(kTypeMap, 0, kFlagNative, "", map));
    EXPECT_EQ(ReadFile(), expected);
}

TEST_F(ResFile2Test, MapPadByteKeepsTheHandleFill)
{
    IFFResFile2 file;
    ASSERT_EQ(file.Create(Path()), kNoError);
    ASSERT_EQ(file.Open(Path()), kNoError);
    Handle h = HandleOf({9});
    // Native variant 3 with a negative id, so the entry's id and flags fields both carry non-zero
    // bytes.
    ASSERT_EQ(file.AddResourceVariant(h, kOBJD, -2, "ab", 3, true), kNoError);
    ASSERT_EQ(file.WriteResource(h), kNoError);
    ASSERT_EQ(file.Close(), kNoError);
    Bytes bytes = ReadFile();
    // The resource chunk is 76 header bytes plus 1 payload byte, so the map follows at 64 + 77.
    ASSERT_EQ(BE32(bytes, 60), 64u + 77u);
    // Entry: offset, id -2, flags 0x0310, "ab", zero, one pad byte.
    const Bytes tail = {64, 0, 0, 0, 0xFE, 0xFF, 0x10, 0x03, 'a', 'b', 0, 0xA3};
    // The entry for the only resource ends the map, so its bytes are checked from the file's end.
    // Here the label "ab" and its zero leave the entry at an odd length, so one pad byte follows,
    // unlike "abc" above.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);
}

TEST_F(ResFile2Test, UnchangedFileStaysByteIdentical)
{
    MakeFile({{1, Payload(10)}, {2, Payload(33)}});
    const Bytes before = ReadFile();
    {
        IFFResFile2 file;
        ASSERT_EQ(file.Open(Path()), kNoError);
        // Loading and counting resources does not change the file.
        EXPECT_EQ(file.CountResources(kSPR2), 2);
        Handle h = file.GetResource(kSPR2, 2);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(BytesOf(h), Payload(33));
        // Added in memory only: dropped at close, as nothing reached the disk.
        ASSERT_EQ(file.AddResource(HandleOf({1}), kOBJD, 5, "x", true), kNoError);
        ASSERT_EQ(file.Close(), kNoError);
    }
    EXPECT_EQ(ReadFile(), before);
}

TEST_F(ResFile2Test, ChangeFreesTheMapFirstAndWritesANewOne)
{
    MakeFile({{1, Payload(10)}, {2, Payload(20)}});
    Bytes before = ReadFile();
    const std::uint32_t oldMap = BE32(before, 60);
    // Chunks of 76 + 10 = 86 and 76 + 20 = 96 bytes follow the header, so the map lies at 64 + 86
    // + 96.
    ASSERT_EQ(oldMap, 64u + 86u + 96u);

    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    Handle h = file.GetResource(kSPR2, 1);
    ASSERT_NE(h, nullptr);
    // Flip one payload byte; the length stays the same.
    HandleBytes(h)[0] ^= 0xFF;
    ASSERT_EQ(file.WriteResource(h), kNoError);

    Bytes during = ReadFile();
    EXPECT_EQ(BE32(during, 60), 0u) << "header map offset cleared before the change";
    foundation::ByteReader r(during);
    ASSERT_TRUE(r.seek(oldMap));
    // The old map chunk is now a free chunk carrying both the native and free flags.
    auto freed = ReadChunkHeader(r, Layout::V2);
    ASSERT_TRUE(freed);
    EXPECT_EQ(freed->type, kTypeFree);
    EXPECT_EQ(freed->flags, kFlagNative | kFlagFree);
    EXPECT_EQ(during[64 + 76], before[64 + 76] ^ 0xFF) << "same length: rewritten in place";

    ASSERT_EQ(file.Close(), kNoError);
    Bytes after = ReadFile();
    EXPECT_EQ(BE32(after, 60), oldMap) << "the new map fits the freed one exactly";
    EXPECT_EQ(after.size(), before.size());
    auto chunks = Walk(after);
    // The two resources and the new map, which took the freed map's place.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[2].type, kTypeMap);

    // The reopened file reports the old map's size as free although the walk found no free chunk,
    // so this count comes from the map.
    IFFResFile2 again;
    ASSERT_EQ(again.Open(Path()), kNoError);
    EXPECT_EQ(again.FreeBytes(), static_cast<std::int32_t>(freed->size))
        << "the map is serialised before its own chunk takes the free space";
    EXPECT_EQ(BytesOf(again.GetResource(kSPR2, 1))[0], before[64 + 76] ^ 0xFF);
    again.Close();
}

TEST_F(ResFile2Test, OtherLengthMovesTheResource)
{
    MakeFile({{1, Payload(10)}, {2, Payload(20)}});
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    Handle h = file.GetResource(kSPR2, 1);
    // Growing by one byte means the chunk no longer fits where it was.
    ASSERT_EQ(SetHandleSize(h, 11), kNoError);
    ASSERT_EQ(file.WriteResource(h), kNoError);
    Bytes bytes = ReadFile();
    foundation::ByteReader r(bytes);
    ASSERT_TRUE(r.seek(64));
    // The old chunk at 64 is now free.
    auto old = ReadChunkHeader(r, Layout::V2);
    EXPECT_EQ(old->type, kTypeFree);
    EXPECT_EQ(old->size, 86u);
    EXPECT_EQ(old->id, 1) << "a freed chunk keeps its id and label";
    EXPECT_EQ(old->label, "r1");
    // Neither the freed 86-byte chunk nor the freed 128-byte map (87 + 76 > 128) takes it.
    EXPECT_EQ(file.Map().types[0].entries[0].offset, 64 + 86 + 96 + 128);
    // Both the old 86-byte chunk and the old 128-byte map are counted as free.
    EXPECT_EQ(file.FreeBytes(), 86 + 128);
    file.Close();
}

TEST_F(ResFile2Test, FreeSpaceReuse)
{
    // A free chunk of 300 bytes, then a resource; the new chunk needs `needed` bytes.
    struct Case {
        const char* name;
        std::uint32_t needed;
        std::int32_t expectedOffset;  // -1: appended at the end
        std::uint32_t restFree;       // free chunk left after the new one, 0 = none
    };
    // Reuse needs an exact fit or at least 76 spare bytes for the split-off free chunk's header.
    // With a 300-byte free chunk, needed 224 leaves 76 and splits, while 225 leaves 75, too little
    // for a header, so the free chunk is passed over and the new chunk appended.
    const Case cases[] = {
        {"exact fit", 300, 64, 0},
        {"one byte too big is skipped", 299, -1, 0},
        {"75 bytes too big is skipped", 225, -1, 0},
        {"76 bytes over: split", 224, 64, 76},
        {"well over: split", 100, 64, 200},
        {"larger than the free chunk", 301, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes image = Header25();
        // A free chunk of 300 bytes in all: a 224-byte payload plus the header; its id and label
        // are set so the split header can be checked against them.
        Append(image, Chunk2(kTypeFree, 7, kFlagFree, "old", Payload(300 - 76)));
        // A kept chunk after the free one keeps the free space from being the file's end.
        Append(image, Chunk2(kOBJD, 1, 0, "keep", Payload(8)));
        WriteFile(image);
        // The old end of file, where an appended chunk is expected.
        const std::int32_t end = static_cast<std::int32_t>(image.size());

        IFFResFile2 file;
        ASSERT_EQ(file.Open(Path()), kNoError);
        ASSERT_EQ(file.FreeBytes(), 300);
        // Payload sized so the whole new chunk is exactly `needed` bytes.
        Handle h = HandleOf(Payload(c.needed - 76, 5));
        ASSERT_EQ(file.AddResource(h, kSPR2, 1, "new", false), kNoError);
        ASSERT_EQ(file.WriteResource(h), kNoError);
        // Types keep the order they were added in: OBJD from the file, then the new SPR2.
        const std::int32_t offset = file.Map().types[1].entries[0].offset;
        EXPECT_EQ(offset, c.expectedOffset < 0 ? end : c.expectedOffset);
        Bytes bytes = ReadFile();
        if (c.restFree) {
            foundation::ByteReader r(bytes);
            // The remainder begins right after the new chunk.
            ASSERT_TRUE(r.seek(64 + c.needed));
            auto rest = ReadChunkHeader(r, Layout::V2);
            ASSERT_TRUE(rest);
            EXPECT_EQ(rest->type, kTypeFree);
            EXPECT_EQ(rest->size, c.restFree);
            EXPECT_EQ(rest->flags, kFlagFree);
            EXPECT_EQ(rest->id, 0) << "the split-off header has id 0 and an empty label";
            EXPECT_EQ(rest->label, "");
        }
        foundation::ByteReader r(bytes);
        ASSERT_TRUE(r.seek(static_cast<std::size_t>(offset)));
        auto written = ReadChunkHeader(r, Layout::V2);
        EXPECT_EQ(written->type, kSPR2);
        EXPECT_EQ(written->size, c.needed);
        EXPECT_EQ(written->label, "new");
        file.Close();
    }
}

TEST_F(ResFile2Test, AdjacentFreeChunksMerge)
{
    Bytes image = Header25();
    // Two adjacent free chunks of 100 and 120 bytes, 220 together.
    Append(image, Chunk2(kTypeFree, 0, kFlagFree, "", Payload(100 - 76)));
    Append(image, Chunk2(kTypeFree, 0, kFlagFree, "", Payload(120 - 76)));
    Append(image, Chunk2(kOBJD, 1, 0, "keep", Payload(8)));
    WriteFile(image);

    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    // A 220-byte chunk: 144 payload plus 76 header.
    Handle h = HandleOf(Payload(220 - 76));
    ASSERT_EQ(file.AddResource(h, kSPR2, 1, "", false), kNoError);
    ASSERT_EQ(file.WriteResource(h), kNoError);
    EXPECT_EQ(file.Map().types[1].entries[0].offset, 64) << "the two merged chunks fit exactly";
    file.Close();

    // Merged but still too small: the merged header is rewritten, the chunk appended.
    WriteFile(image);
    ASSERT_EQ(file.Open(Path()), kNoError);
    // A 200-byte chunk leaves 20 of the merged 220, too little for a split, so it is appended
    // after the merge.
    h = HandleOf(Payload(200 - 76));
    ASSERT_EQ(file.AddResource(h, kSPR2, 1, "", false), kNoError);
    ASSERT_EQ(file.WriteResource(h), kNoError);
    Bytes bytes = ReadFile();
    // Size field of the first chunk header, now the merged size.
    EXPECT_EQ(BE32(bytes, 64 + 4), 220u);
    EXPECT_EQ(file.Map().types[1].entries[0].offset, static_cast<std::int32_t>(image.size()));
    file.Close();
}

TEST_F(ResFile2Test, CompactionAtTenKilobytesFree)
{
    // Free chunks of 10396 and 10395 bytes, so the remainder after the 80-byte split is checked
    // against the 10240-byte threshold.
    for (std::uint32_t freeSize : {10240u + 76u + 80u, 10240u + 76u + 79u}) {
        SCOPED_TRACE(freeSize);
        Bytes image = Header25();
        Append(image, Chunk2(kTypeFree, 0, kFlagFree, "", Payload(freeSize - 76)));
        Append(image, Chunk2(kOBJD, 1, 0, "a", Payload(30, 3)));
        Append(image, Chunk2(kOBJD, 2, 0, "b", Payload(40, 4)));
        WriteFile(image);

        IFFResFile2 file;
        ASSERT_EQ(file.Open(Path()), kNoError);
        Handle h = HandleOf(Payload(4, 9));
        ASSERT_EQ(file.AddResource(h, kSPR2, 1, "c", false), kNoError);
        ASSERT_EQ(file.WriteResource(h), kNoError);  // splits 80 bytes off the front of the free chunk
        ASSERT_EQ(file.Close(), kNoError);

        Bytes bytes = ReadFile();
        auto chunks = Walk(bytes);
        // Compaction is expected when what remains after the 80-byte split reaches 10240.
        bool compacted = freeSize - 80 >= 10240;
        std::size_t freeChunks = 0;
        for (const ChunkHeader& c : chunks)
            freeChunks += c.type == kTypeFree;
        EXPECT_EQ(freeChunks, compacted ? 0u : 1u);
        if (compacted) {
            // Exactly: the new chunk, the two kept ones moved down, then the map.
            IFFResMap map;
            map.types = {{kOBJD, {}}, {kSPR2, {}}};
            auto entry = [](std::int32_t offset, std::int32_t id, const char* label) {
                IFFResEntry e;
                e.offset = offset;
                e.id = id;
                e.label = label;
                return e;
            };
            // 'c' takes 64 to 144 (80 bytes), 'a' 144 to 250 (76 + 30), 'b' 250 to 366 (76 + 40),
            // and the map starts at 366.
            map.types[0].entries = {entry(144, 1, "a"), entry(250, 2, "b")};
            map.types[1].entries = {entry(64, 1, "c")};
            // The expected map is serialised as the file serialises its own, so the compare covers
            // its bytes exactly.
            SimpleReconObject<IFFResMap> recon(map, kTypeMap);
            Handle mapPayload = SerialiseObject(recon, 0);
            Bytes expected = Header25(366);
            Append(expected, Chunk2(kSPR2, 1, 0, "c", Payload(4, 9)));
            Append(expected, Chunk2(kOBJD, 1, 0, "a", Payload(30, 3)));
            Append(expected, Chunk2(kOBJD, 2, 0, "b", Payload(40, 4)));
            Append(expected, Chunk2(kTypeMap, 0, kFlagNative, "", BytesOf(mapPayload)));
            DisposeHandle(mapPayload);
            EXPECT_EQ(bytes, expected);
        }
        IFFResFile2 again;
        ASSERT_EQ(again.Open(Path()), kNoError);
        EXPECT_EQ(BytesOf(again.GetResource(kOBJD, 1)), Payload(30, 3));
        EXPECT_EQ(BytesOf(again.GetResource(kOBJD, 2)), Payload(40, 4));
        EXPECT_EQ(BytesOf(again.GetResource(kSPR2, 1)), Payload(4, 9));
        again.Close();
    }
}

TEST_F(ResFile2Test, CompactionOfManyChunks)
{
    // Runs of kept chunks longer than the copy block and the read-ahead window,
    // with free chunks between them.
    Bytes image = Header25();
    Bytes expectedChunks;
    for (int i = 0; i < 400; ++i) {
        // Eight free chunks of 1200 + 76 = 1276 bytes each, at i = 7, 57, 107 and so on.
        if (i % 50 == 7) {
            Append(image, Chunk2(kTypeFree, 0, kFlagFree, "", Payload(1200)));
            continue;
        }
        Bytes chunk = Chunk2(kOBJD, static_cast<std::int16_t>(i), 0, "c" + std::to_string(i),
                             Payload(300 + static_cast<std::size_t>(i), static_cast<std::uint8_t>(i)));
        Append(image, chunk);
        Append(expectedChunks, chunk);
    }
    WriteFile(image);
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    // 8 × 1276 = 10208, just under the threshold.
    ASSERT_EQ(file.FreeBytes(), 8 * 1276);
    Handle h = HandleOf(Payload(10000));  // fits no free chunk: appended
    ASSERT_EQ(file.AddResource(h, kSPR2, 1, "big", false), kNoError);
    ASSERT_EQ(file.WriteResource(h), kNoError);
    Handle gone = file.GetResource(kOBJD, 100);
    // Id 100 has a 400-byte payload, so its 476-byte chunk lifts the free total to 10684.
    ASSERT_EQ(file.RemoveResource(gone), kNoError);  // 476 more free bytes: past the threshold
    ASSERT_GE(file.FreeBytes(), kCompactThreshold);
    ASSERT_EQ(file.Close(), kNoError);

    Bytes bytes = ReadFile();
    // The removed chunk is taken out of the expected run, leaving kept chunks in order.
    Bytes kept = Chunk2(kOBJD, 100, 0, "c100", Payload(400, 100));
    auto at = std::search(expectedChunks.begin(), expectedChunks.end(), kept.begin(), kept.end());
    ASSERT_NE(at, expectedChunks.end());
    expectedChunks.erase(at, at + static_cast<long>(kept.size()));
    IFFResFile2 again;
    ASSERT_EQ(again.Open(Path()), kNoError);
    EXPECT_EQ(again.FreeBytes(), 0);
    // After compaction the kept chunks sit back to back from offset 64.
    EXPECT_EQ(Bytes(bytes.begin() + 64, bytes.begin() + 64 + static_cast<long>(expectedChunks.size())), expectedChunks)
        << "kept chunks in their order, moved down";
    for (int i = 0; i < 400; ++i) {
        if (i % 50 == 7 || i == 100)
            continue;
        Handle loaded = again.GetResource(kOBJD, static_cast<std::int16_t>(i));
        ASSERT_NE(loaded, nullptr) << i;
        EXPECT_EQ(BytesOf(loaded), Payload(300 + static_cast<std::size_t>(i), static_cast<std::uint8_t>(i)));
    }
    EXPECT_EQ(BytesOf(again.GetResource(kSPR2, 1)), Payload(10000));
    again.Close();
}

TEST_F(ResFile2Test, LabelsAreCutAt63)
{
    const std::string longLabel(70, 'L');
    MakeFile({});
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    Handle h = HandleOf({1});
    ASSERT_EQ(file.AddResource(h, kSPR2, 1, longLabel, false), kNoError);
    ASSERT_EQ(file.WriteResource(h), kNoError);
    foundation::NameString name;
    file.GetResName(h, name);
    // The stored label keeps 63 characters, the 64th byte of the field being the terminating zero.
    EXPECT_EQ(name.View(), std::string(63, 'L'));
    Bytes bytes = ReadFile();
    // The 64-byte label field spans chunk bytes 12 to 76.
    EXPECT_EQ(Bytes(bytes.begin() + 64 + 12, bytes.begin() + 64 + 76), [] {
        Bytes field(63, 'L');
        field.push_back(0);
        return field;
    }());
    // Found by the name it was added under, which is cut the same way.
    EXPECT_EQ(file.GetNamedResource(kSPR2, longLabel), h);
    file.Close();
    ASSERT_EQ(file.Open(Path()), kNoError);
    // Names of 70, 63 lowercase and 74 characters all match, as the asked name is cut to 63 and
    // compared without case; 62 characters does not.
    for (const std::string& asked : {longLabel, std::string(63, 'l'), longLabel + "more"}) {
        SCOPED_TRACE(asked.size());
        EXPECT_NE(file.GetNamedResource(kSPR2, asked), nullptr);
    }
    EXPECT_EQ(file.GetNamedResource(kSPR2, std::string(62, 'L')), nullptr);
    file.Close();
}

TEST_F(ResFile2Test, VersionsAndHeaders)
{
    Bytes chunk = Chunk2(kSPR2, 1, 0, "x", {1, 2});
    struct Case {
        const char* name;
        std::size_t at;
        std::uint8_t value;
        std::int32_t error;
    };
    const Case cases[] = {
        {"2.5", 0, 'I', kNoError},
        {"2.1 refused", 11, '1', kErrNotIFF},
        {"3.5 refused", 9, '3', kErrNotIFF},
        {"2.0 read by scan despite a map offset", 11, '0', kNoError},
        {"author text differs", 40, 'x', kErrNotIFF},
        {"zero byte after the first text", 34, ' ', kErrNotIFF},
        {"wildcard bytes of the year", 62, 'Z', kNoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes image = Header25(0x40);  // the map offset points at an ordinary chunk: ignored
        // Each case changes a single header byte: index 9 and 11 are the version digits of the
        // "IFF FILE 2.5" text, the others the author text, the zero after the first text, and a
        // byte near the end.
        image[c.at] = c.value;
        Append(image, chunk);
        WriteFile(image);
        IFFResFile2 file;
        EXPECT_EQ(file.Open(Path()), c.error);
        EXPECT_EQ(file.IsOpen(), c.error == kNoError);
        if (c.error == kNoError) {
            // Every accepted case finds the resource, whether through the map or by walking
            // chunks.
            EXPECT_EQ(file.CountResources(kSPR2), 1);
            EXPECT_EQ(file.Close(), kNoError);
            EXPECT_EQ(ReadFile(), image) << "read, not changed";
        }
    }
}

TEST_F(ResFile2Test, HandleOwnership)
{
    MakeFile({{1, Payload(5)}});
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    Handle a = file.GetResource(kSPR2, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(file.GetResource(kSPR2, 1), a) << "the same handle while loaded";
    EXPECT_EQ(file.GetIndResource(kSPR2, 1), a);
    EXPECT_EQ(file.Release(a), kNoError);
    // A released handle is no longer known to the file, so a second release fails.
    EXPECT_EQ(file.Release(a), kErrNameNotFound);
    Handle b = file.GetResource(kSPR2, 1);
    EXPECT_NE(b, a) << "a new handle after Release";
    DisposeHandle(a);  // the caller owns a released handle
    EXPECT_EQ(file.ReleaseAndDispose(b), kNoError);
    // ReleaseAndDispose also frees the handle, which the fixture sees as no longer live.
    EXPECT_FALSE(IsLiveHandle(b));
    EXPECT_EQ(file.ReleaseAndDispose(b), kErrNameNotFound);
    file.GetResource(kSPR2, 1);  // left loaded: Close disposes it
    file.Close();
}

TEST_F(ResFile2Test, LookupsAndTheirErrors)
{
    IFFResFile2 closed;
    // Every call on a file that was never opened fails with kErrNotOpen.
    EXPECT_EQ(closed.GetResource(kSPR2, 1), nullptr);
    EXPECT_EQ(closed.GetError(), kErrNotOpen);
    EXPECT_EQ(closed.Close(), kErrNotOpen);

    // Ids 1, 200 and 5, with labels "r1", "r200" and "r5".
    MakeFile({{1, Payload(5)}, {200, Payload(6)}, {5, Payload(7)}});
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    EXPECT_EQ(file.Open(Path()), kErrAlreadyOpen);
    EXPECT_EQ(file.GetResource(kSPR2, 2), nullptr);
    EXPECT_EQ(file.GetError(), kErrNotFound);
    EXPECT_EQ(file.CountResources(kOBJD), 0);
    // Counting an absent type is not an error; the error is reset to none.
    EXPECT_EQ(file.GetError(), kNoError);
    EXPECT_EQ(file.CountTypes(), 1);
    EXPECT_EQ(file.GetIndType(1), kSPR2);
    EXPECT_EQ(file.GetIndType(2), 0u);
    EXPECT_EQ(file.GetError(), kErrTypeIndex);
    // Index 0 is an error here, unlike the 1.0 file, where an index below 1 counts as 1.
    EXPECT_EQ(file.GetIndType(0), 0u);
    EXPECT_EQ(file.GetError(), kErrTypeIndex);
    EXPECT_EQ(file.GetIndResource(kSPR2, 4), nullptr);
    EXPECT_EQ(file.GetError(), kErrNotFound);
    Handle named = file.GetNamedResource(kSPR2, "R200");
    ASSERT_NE(named, nullptr) << "names match without regard to case";
    std::int16_t id = 0;
    EXPECT_EQ(file.GetResId(named, id), kNoError);
    EXPECT_EQ(id, 200);
    EXPECT_EQ(file.GetNamedResource(kSPR2, ""), nullptr);
    EXPECT_EQ(file.GetError(), kErrNameNotFound);
    // "r20" does not match "r200": names are compared whole, not by prefix.
    EXPECT_EQ(file.GetNamedResource(kSPR2, "r20"), nullptr);

    // A handle the file never handed out.
    Handle stranger = NewHandle(1);
    foundation::NameString name("old");
    file.GetResName(stranger, name);
    EXPECT_EQ(file.GetError(), kErrNotFound);
    // The name is cleared even though the lookup failed.
    EXPECT_EQ(name.Length(), 0);
    EXPECT_EQ(file.GetResType(stranger), 0u);
    EXPECT_EQ(file.GetError(), kErrNotFound);
    // IsNative reports true for an unknown handle but records kErrNameNotFound.
    EXPECT_TRUE(file.IsNative(stranger));
    EXPECT_EQ(file.GetError(), kErrNameNotFound);
    EXPECT_EQ(file.WriteResource(stranger), kErrNameNotFound);
    EXPECT_EQ(file.RemoveResource(stranger), kErrNameNotFound);
    std::int32_t value = 7;
    // ReservedQuery zeroes its output and reports that it is not supported.
    EXPECT_EQ(file.ReservedQuery(stranger, value), kErrNotSupported);
    EXPECT_EQ(value, 0);
    DisposeHandle(stranger);

    // One past the highest id, 200; a type with no resources gives the floor of 129.
    EXPECT_EQ(file.NextFreeId(kSPR2), 201);
    EXPECT_EQ(file.NextFreeId(kOBJD), 129);
    file.Close();
}

TEST_F(ResFile2Test, NextFreeIdAndUniqueNames)
{
    // Ids -5 and 3: read unsigned, -5 would be the highest.
    MakeFile({{-5, Payload(1)}, {3, Payload(1)}});
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    EXPECT_EQ(file.NextFreeId(kSPR2), 129) << "never below 129; ids compare as signed";
    struct Case {
        const char* name;
        const char* expected;
    };
    for (auto [label, id] : {std::pair{"Frame", 10}, {"frame0", 11}, {"Other", 12}})
        ASSERT_EQ(file.AddResource(HandleOf({1}), kOBJD, static_cast<std::int16_t>(id), label, false), kNoError);
    // "Frame0" clashes with "frame0" without regard to case, so "Frame" becomes "Frame1"; "free"
    // is unused and stays; "Other" gets the first digit, 0.
    const Case cases[] = {{"Frame", "Frame1"}, {"FRAME", "FRAME1"}, {"free", "free"}, {"Other", "Other0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::NameString name(c.name);
        file.MakeUniqueName(kOBJD, name);
        EXPECT_EQ(name.View(), c.expected);
    }
    // A name that fills its buffer makes room for the number instead of looping for ever.
    foundation::FixedStringBuffer<6> full("Other");
    file.MakeUniqueName(kOBJD, full);
    EXPECT_EQ(full.View(), "Othe0");
    file.Close();
}

TEST_F(ResFile2Test, Variants)
{
    MakeFile({});
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    Handle v0 = HandleOf({0});
    Handle v3 = HandleOf({3});
    ASSERT_EQ(file.AddResourceVariant(v0, kSPR2, 1, "pic", 0, false), kNoError);
    ASSERT_EQ(file.WriteResource(v0), kNoError);
    EXPECT_EQ(file.GetResourceVariant(kSPR2, 1, 3), v0) << "falls back to variant 0";
    ASSERT_EQ(file.AddResourceVariant(v3, kSPR2, 1, "pic", 3, false), kNoError);
    EXPECT_FALSE(IsLiveHandle(v0)) << "adding variant 3 where only variant 0 exists replaces it";
    EXPECT_EQ(file.CountResources(kSPR2), 1);
    EXPECT_EQ(file.GetResVariant(v3), 3);
    EXPECT_EQ(file.GetNamedResource(kSPR2, "pic"), nullptr) << "never a non-zero variant by name";
    Handle again0 = HandleOf({0});
    // Adding variant 0 beside variant 3 keeps both under one id.
    ASSERT_EQ(file.AddResourceVariant(again0, kSPR2, 1, "pic", 0, false), kNoError);
    EXPECT_EQ(file.CountResources(kSPR2), 2);
    EXPECT_EQ(file.GetResourceVariant(kSPR2, 1, 3), v3);
    EXPECT_EQ(file.GetResourceVariant(kSPR2, 1, 0), again0);
    // Variant 7 does not exist and falls back to variant 0.
    EXPECT_EQ(file.GetResourceVariant(kSPR2, 1, 7), again0);
    EXPECT_EQ(file.GetNamedResource(kSPR2, "pic"), again0);
    ASSERT_EQ(file.Close(), kNoError);

    ASSERT_EQ(file.Open(Path()), kNoError);
    // v3 never went through WriteResource, yet it loads after reopening: the file had already
    // changed through v0, and Close saved it.
    Handle loaded3 = file.GetResourceVariant(kSPR2, 1, 3);
    ASSERT_NE(loaded3, nullptr);
    EXPECT_EQ(BytesOf(loaded3), Bytes{3});
    file.Close();
}

TEST_F(ResFile2Test, AddingOverAWrittenResourceFreesItsChunkAtOnce)
{
    MakeFile({{1, Payload(10)}});
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    ASSERT_EQ(file.AddResource(HandleOf(Payload(3)), kSPR2, 1, "new", false), kNoError);
    Bytes bytes = ReadFile();
    EXPECT_EQ(BE32(bytes, 64), kTypeFree) << "freed before the new one is written";
    // The header's map offset is zeroed as the old chunk is freed.
    EXPECT_EQ(BE32(bytes, 60), 0u);
    ASSERT_EQ(file.Close(), kNoError);
    ASSERT_EQ(file.Open(Path()), kNoError);
    EXPECT_EQ(BytesOf(file.GetResource(kSPR2, 1)), Payload(3));
    file.Close();
}

TEST_F(ResFile2Test, RemoveAndRename)
{
    MakeFile({{1, Payload(10)}, {2, Payload(10)}}, kOBJD);
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    Handle one = file.GetResource(kOBJD, 1);
    Handle two = file.GetResource(kOBJD, 2);
    ASSERT_EQ(file.SetResInfo(two, 7, "seven", 0), kNoError);
    Bytes bytes = ReadFile();
    // The second chunk starts at 64 + 86; its id is big-endian at bytes 8 and 9.
    EXPECT_EQ(bytes[64 + 86 + 8], 0);
    EXPECT_EQ(bytes[64 + 86 + 9], 7) << "id rewritten in place";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[64 + 86 + 12])), "seven");
    // SetResId changes the id and leaves the label as set above.
    ASSERT_EQ(file.SetResId(two, 8), kNoError);
    foundation::NameString name;
    file.GetResName(two, name);
    EXPECT_EQ(name.View(), "seven");
    ASSERT_EQ(file.RemoveResource(one), kNoError);
    // RemoveResource disposes the handle it is given.
    EXPECT_FALSE(IsLiveHandle(one));
    EXPECT_EQ(file.CountResources(kOBJD), 1);
    ASSERT_EQ(file.RemoveResource(two), kNoError);
    EXPECT_EQ(file.CountTypes(), 0) << "an emptied type goes too";
    ASSERT_EQ(file.Close(), kNoError);
    // The two freed chunks and the freed map merge; the new, empty map splits them.
    auto chunks = Walk(ReadFile());
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].type, kTypeMap);
    // An empty map chunk is 76 header bytes plus 20 body bytes: order, version, tag, free bytes
    // and a zero type count.
    EXPECT_EQ(chunks[0].size, 76u + 12u + 8u);
    EXPECT_EQ(chunks[1].type, kTypeFree);
}

TEST_F(ResFile2Test, SuspendAndResume)
{
    MakeFile({{1, Payload(4)}});
    IFFResFile2 file;
    // Resume before any Open fails.
    ASSERT_EQ(file.Resume(), kErrOpenFailed);
    ASSERT_EQ(file.Open(Path()), kNoError);
    // Suspend closes the file but keeps its path for Resume.
    ASSERT_EQ(file.Suspend(), kNoError);
    EXPECT_FALSE(file.IsOpen());
    ASSERT_EQ(file.Resume(), kNoError);
    EXPECT_EQ(BytesOf(file.GetResource(kSPR2, 1)), Payload(4));
    foundation::PathString path;
    file.GetPath(path);
    // The fixture's path ends in the file name test.iff.
    EXPECT_EQ(path.View().substr(path.View().size() - 9), "\\test.iff");
    file.Close();
}

TEST_F(ResFile2Test, OpenWithOptions)
{
    IFFResFile2 file;
    // Without options a missing file fails to open.
    EXPECT_EQ(file.OpenWithOptions(Path(), 0), kErrOpenFailed);
    ASSERT_EQ(file.OpenWithOptions(Path(), kOpenCreate), kNoError);
    ASSERT_EQ(file.AddResource(HandleOf({1}), kSPR2, 1, "", false), kNoError);
    file.Close();
    // kOpenReplace discards the existing resources.
    ASSERT_EQ(file.OpenWithOptions(Path(), kOpenReplace), kNoError);
    EXPECT_EQ(file.CountTypes(), 0) << "replaced by an empty file";
    file.Close();
    // Closing the replaced, empty file leaves the bare header.
    EXPECT_EQ(ReadFile(), Header25());
}

TEST_F(ResFile2Test, RecordedPayloadsAreChecked)
{
    // A map that points entries at the wrong chunk, at a payload beyond the end,
    // and outside the file: each load fails cleanly.
    IFFResMap map;
    map.types.push_back({kSPR2, {}});
    auto entry = [](std::int32_t offset, std::int32_t id) {
        IFFResEntry e;
        e.offset = offset;
        e.id = id;
        return e;
    };
    // Entry 1 points at an OBJD chunk, 2 at an SPR2 chunk whose size runs past the end, 3 far
    // beyond the file, and 4 at a negative offset.
    map.types[0].entries = {entry(64, 1), entry(64 + 86, 2), entry(1 << 30, 3), entry(-8, 4)};
    SimpleReconObject<IFFResMap> recon(map, kTypeMap);
    Handle payload = SerialiseObject(recon, 0);
    Bytes image = Header25();
    Append(image, Chunk2(kOBJD, 1, 0, "", Payload(10)));              // wrong type for SPR2 1
    // The last argument overrides the stored size field.
    Append(image, Chunk2(kSPR2, 2, 0, "", Payload(10), 0x3FFFFFFF));  // claims a gigabyte
    std::uint32_t mapAt = static_cast<std::uint32_t>(image.size());
    Append(image, Chunk2(kTypeMap, 0, kFlagNative, "", BytesOf(payload)));
    DisposeHandle(payload);
    // Store the map offset big-endian in the header's last four bytes.
    image[60] = static_cast<std::uint8_t>(mapAt >> 24);
    image[61] = static_cast<std::uint8_t>(mapAt >> 16);
    image[62] = static_cast<std::uint8_t>(mapAt >> 8);
    image[63] = static_cast<std::uint8_t>(mapAt);
    WriteFile(image);

    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    EXPECT_EQ(file.CountResources(kSPR2), 4) << "taken from the map, no chunk header read";
    struct Case {
        std::int16_t id;
        std::int32_t error;
    };
    for (Case c : {Case{1, kErrBadChunk}, Case{2, kErrShortRead}, Case{3, kErrShortRead}, Case{4, kErrShortRead}}) {
        SCOPED_TRACE(c.id);
        // A failed load leaves the fixture's live-handle count unchanged.
        std::size_t live = LiveHandleCount();
        EXPECT_EQ(file.GetResource(kSPR2, c.id), nullptr);
        EXPECT_EQ(file.GetError(), c.error);
        EXPECT_EQ(LiveHandleCount(), live);
    }
    // Writing over the stray entry must not free the OBJD chunk it points at.
    Handle h = HandleOf(Payload(10));
    ASSERT_EQ(file.AddResource(h, kSPR2, 1, "", false), kNoError);
    ASSERT_EQ(file.WriteResource(h), kNoError);
    Bytes bytes = ReadFile();
    // The OBJD chunk at 64 is still there after the rewrite.
    EXPECT_EQ(BE32(bytes, 64), kOBJD);
    EXPECT_EQ(file.Map().types[0].entries[0].offset, static_cast<std::int32_t>(image.size()))
        << "placed at the file's end, not a gigabyte out";
    file.Close();
}

// Foreign files do not always zero-fill the label after its end; freeing and merging
// change type, size and flags only, and the label bytes stay as stored.
TEST_F(ResFile2Test, FreeingAndMergingKeepTheStoredLabelBytes)
{
    auto withLooseLabel = [](Bytes chunk, std::string_view tail) {
        std::copy(tail.begin(), tail.end(), chunk.begin() + 12 + 4);  // after "lbl" and its zero
        return chunk;
    };
    Bytes image = Header25();
    Append(image, withLooseLabel(Chunk2(kSPR2, 1, 0, "lbl", Payload(10)), "stale bytes"));
    Append(image, withLooseLabel(Chunk2(kSPR2, 2, 0, "lbl", Payload(10)), "more junk"));
    WriteFile(image);
    // The 64 label bytes of the chunk starting at the given offset.
    auto label = [](const Bytes& bytes, std::size_t chunk) {
        return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(chunk + 12),
                     bytes.begin() + static_cast<std::ptrdiff_t>(chunk + 76));
    };

    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path()), kNoError);
    ASSERT_EQ(file.RemoveResource(file.GetResource(kSPR2, 1)), kNoError);
    ASSERT_EQ(file.RemoveResource(file.GetResource(kSPR2, 2)), kNoError);
    Bytes freed = ReadFile();
    EXPECT_EQ(BE32(freed, 64), kTypeFree);
    // The second chunk starts at 150, that is 64 + 86.
    EXPECT_EQ(label(freed, 64), label(image, 64));
    EXPECT_EQ(label(freed, 150), label(image, 150));

    // Too big for the two merged chunks: they merge on the way, and the new one goes last.
    Handle h = HandleOf(Payload(100));
    ASSERT_EQ(file.AddResource(h, kSPR2, 3, "new", false), kNoError);
    ASSERT_EQ(file.WriteResource(h), kNoError);
    Bytes merged = ReadFile();
    // The two 86-byte free chunks merge into one of 172.
    EXPECT_EQ(BE32(merged, 64 + 4), 172u) << "merged size";
    EXPECT_EQ(label(merged, 64), label(image, 64));
    file.Close();
}

}  // namespace
