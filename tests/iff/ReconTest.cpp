/*
 * Tests the Recon stream format through SimpleReconObject, SerialiseObject and DeserialiseObject.
 * The format is a twelve-byte header, little-endian numbers, zero-terminated strings padded to
 * even length, and counted arrays. Sample runs one Transfer in both directions, so what a test
 * writes is read back by the same steps. Further cases cover the order byte, ReconConverter,
 * truncated bodies, the name list, the resource map and the palette colour helpers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "IffFixture.h"
#include "iff/IFFResMap.h"
#include "iff/Recon.h"

using namespace iff;
using namespace ifftest;

namespace {

// A record with one field of every primitive, for stream tests.
struct Sample {
    std::int16_t small = 0;
    std::int32_t large = 0;
    std::uint32_t raw = 0;
    std::string text;
    std::vector<std::int32_t> list;

    // s.reading() tells the direction, so the field order here is the stored order.
    void Transfer(ReconStream& s)
    {
        s.Int16(&small);
        s.Int32(&large);
        s.Raw32(&raw);
        s.String(text, 64);
        // On a write this carries the list size out; on a read Count replaces it with the stored
        // value.
        std::int32_t count = static_cast<std::int32_t>(list.size());
        // A false return stops before any resize, so a refused count leaves list as it was.
        if (!s.Count(count, 4))
            return;
        // Only a read resizes, and it does so before the elements are filled, so data() has room
        // for count values.
        if (s.reading())
            list.resize(static_cast<std::size_t>(count));
        if (count)
            s.Int32(list.data(), static_cast<std::uint32_t>(count));
    }
};

TEST(ReconTest, WritesLittleEndianWithHeaderAndPad)
{
    Sample sample{0x0102, 0x03040506, 0x0708090A, "abc", {-1}};
    SimpleReconObject<Sample> recon(sample, foundation::TypeCode("SMPL"));
    Handle h = SerialiseObject(recon, 0);
    ASSERT_NE(h, nullptr);
    // After the twelve-byte header the bytes follow Transfer's order, and the list's -1 becomes FF
    // FF FF FF.
    const Bytes expected = {
        0,    0,    0,    0,    0,    0,    0,    0,    'L', 'P', 'M', 'S',  // order, zeros, version, tag
        0x02, 0x01,                                                          // Int16
        0x06, 0x05, 0x04, 0x03,                                              // Int32
        0x0A, 0x09, 0x08, 0x07,                                              // Raw32
        'a',  'b',  'c',  0,                                                 // at 10..13: ends even, no pad
        1,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF,                      // count, element
    };
    EXPECT_EQ(BytesOf(h), expected);
    DisposeHandle(h);
}

TEST(ReconTest, StringPadding)
{
    struct Case {
        const char* text;
        std::uint32_t bytes;  // text, zero and pad from an even start
    };
    // Text plus its zero is rounded up to even: "ab" takes 3 bytes and is padded to 4, while "abc"
    // is already 4.
    for (Case c : {Case{"", 2}, Case{"a", 2}, Case{"ab", 4}, Case{"abc", 4}, Case{"abcd", 6}}) {
        SCOPED_TRACE(c.text);
        IFFNameList list;
        list.names.push_back({5, c.text});
        SimpleReconObject<IFFNameList> recon(list, kTypeNameList);
        Handle h = SerialiseObject(recon, 0);
        // Twelve header bytes, a four-byte count, and four bytes ahead of the entry's text.
        ASSERT_EQ(GetHandleSize(h), 12u + 4u + 4u + c.bytes);
        Bytes bytes = BytesOf(h);
        // An odd text-plus-zero length means a pad byte was added and left as NewHandle filled it.
        if ((std::string_view(c.text).size() + 1) % 2)
            EXPECT_EQ(bytes.back(), 0xA3) << "the pad byte keeps the handle fill";
        else
            EXPECT_EQ(bytes.back(), 0);
        DisposeHandle(h);
    }
}

TEST(ReconTest, EmptyNameListIsSixteenBytes)
{
    IFFNameList list;
    SimpleReconObject<IFFNameList> recon(list, kTypeNameList);
    Handle h = SerialiseObject(recon, 0);
    EXPECT_EQ(BytesOf(h), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 'E', 'M', 'A', 'N', 0, 0, 0, 0}));
    DisposeHandle(h);
}

TEST(ReconTest, OrderByteSwapsNumbersOnly)
{
    const Bytes payload = {
        1,    0,    0,    0,    0, 0, 0, 7, 0, 0, 0, 0,  // order byte 1
        0x01, 0x02,                                      // Int16 big-endian
        0x03, 0x04, 0x05, 0x06,                          // Int32 big-endian
        0x0A, 0x09, 0x08, 0x07,                          // Raw32: as stored
        'h',  'i',  0,    0xA3,                          // string: as stored, padded
        0,    0,    0,    1,    0, 0, 0, 9,              // count 1, element 9
    };
    Handle h = HandleOf(payload);
    Sample sample;
    SimpleReconObject<Sample> recon(sample, 0);
    std::int32_t version = -1;
    // With order byte 1, Int16, Int32 and the count read big-endian, while Raw32 and the string
    // are taken as stored.
    ASSERT_EQ(DeserialiseObject(recon, h, &version), kNoError);
    EXPECT_EQ(version, 0x07000000) << "the header is native; ReconConverter turns a stored one";
    EXPECT_EQ(sample.small, 0x0102);
    EXPECT_EQ(sample.large, 0x03040506);
    EXPECT_EQ(sample.raw, 0x0708090Au);
    EXPECT_EQ(sample.text, "hi");
    EXPECT_EQ(sample.list, std::vector<std::int32_t>{9});

    // ReconConverter rewrites the handle's bytes in place, header included, so the next read of
    // the same handle sees version 7.
    ReconConverter(HandleBytes(h).data(), GetHandleSize(h));
    ASSERT_EQ(DeserialiseObject(recon, h, &version), kNoError);
    EXPECT_EQ(version, 7);
    DisposeHandle(h);
}

TEST(ReconTest, ReadingReplacesContainers)
{
    Sample sample{1, 2, 3, "long text", {1, 2, 3, 4}};
    Sample small{0, 0, 0, "x", {8}};
    SimpleReconObject<Sample> write(small, 0);
    Handle h = SerialiseObject(write, 0);
    SimpleReconObject<Sample> read(sample, 0);
    // Reading into a filled Sample replaces the string and resizes the list rather than appending
    // to them.
    ASSERT_EQ(DeserialiseObject(read, h), kNoError);
    EXPECT_EQ(sample.list, std::vector<std::int32_t>{8}) << "shrunk to the stored count";
    EXPECT_EQ(sample.text, "x");
    DisposeHandle(h);
}

TEST(ReconTest, BodiesThatEndEarly)
{
    Sample full{1, 2, 3, "text", {4, 5}};
    SimpleReconObject<Sample> write(full, 0);
    Handle h = SerialiseObject(write, 0);
    const Bytes whole = BytesOf(h);
    DisposeHandle(h);
    // Every proper prefix, from zero bytes up to one byte short, must give kErrShortRead.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        Handle partial = HandleOf(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
        Sample sample;
        SimpleReconObject<Sample> read(sample, 0);
        EXPECT_EQ(DeserialiseObject(read, partial), kErrShortRead);
        DisposeHandle(partial);
    }
    // A count far beyond the body is refused before anything is sized.
    Bytes huge = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    Handle bad = HandleOf(huge);
    Sample sample;
    SimpleReconObject<Sample> read(sample, 0);
    EXPECT_EQ(DeserialiseObject(read, bad), kErrShortRead);
    // An empty list shows the count was refused before any resize.
    EXPECT_TRUE(sample.list.empty());
    DisposeHandle(bad);
}

TEST(ReconTest, MapRoundTrip)
{
    IFFResMap map;
    map.freeBytes = 1234;
    map.types.push_back({foundation::TypeCode("SPR2"), {}});
    IFFResEntry e;
    e.offset = 64;
    e.id = -3;
    e.diskFlags = 0x0210;
    e.label = "label";
    map.types[0].entries.push_back(e);
    SimpleReconObject<IFFResMap> write(map, kTypeMap);
    Handle h = SerialiseObject(write, 0);
    IFFResMap back;
    SimpleReconObject<IFFResMap> read(back, kTypeMap);
    ASSERT_EQ(DeserialiseObject(read, h), kNoError);
    DisposeHandle(h);
    EXPECT_EQ(back.freeBytes, 1234);
    ASSERT_EQ(back.types.size(), 1u);
    const IFFResEntry& b = back.types[0].entries.at(0);
    EXPECT_EQ(b.offset, 64);
    EXPECT_EQ(b.id, -3);
    // Reading sets flags from the stored disk flags, and a loaded entry has no handle attached.
    EXPECT_EQ(b.flags, 0x0210);
    EXPECT_EQ(b.diskFlags, 0x0210);
    EXPECT_EQ(b.label, "label");
    EXPECT_EQ(b.handle, nullptr);
}

TEST(ReconTest, PaletteColours)
{
    Bytes payload = {0xAA, 0xBB, 0xCC, 0xDD, 3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    Append(payload, Bytes(9, 0));
    Append(payload, Bytes{0xEE});  // a trailing byte beyond the colours stays
    // The count sits little-endian in bytes 4 to 7, and colours start at byte 16, three bytes
    // each.
    EXPECT_EQ(PALTColourCount(payload), 3u);
    const PALTColour colours[] = {{{10, 11, 12}}, {{20, 21, 22}}, {{30, 31, 32}}, {{40, 41, 42}}};
    // Four colours are offered, but only the count of three is written, and the 0xEE after them
    // stays.
    EXPECT_EQ(WritePALTColours(payload, colours), 3u) << "never past the count";
    Bytes expected = {0xAA, 0xBB, 0xCC, 0xDD, 3,  0,  0,  0,  1,  2,  3,  4,  5,
                      6,    7,    8,    10,   11, 12, 20, 21, 22, 30, 31, 32, 0xEE};
    EXPECT_EQ(payload, expected);

    Bytes shortPayload = {0, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2};
    // The count is 200, but only four bytes follow offset 16, which is room for one colour.
    EXPECT_EQ(WritePALTColours(shortPayload, colours), 1u) << "never past the payload";
    EXPECT_FALSE(PALTColourCount(Bytes{1, 2, 3, 4, 5}));
}

}  // namespace
