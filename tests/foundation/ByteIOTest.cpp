/*
 * Checks ByteReader and ByteWriter on fixed bytes: reads in both byte orders, failed reads that
 * leave the position alone, sub-readers, and writers over a fixed span or a growing vector that
 * can overwrite after a seek.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/ByteIO.h"
#include "foundation/TypeCode.h"

using namespace foundation;

namespace {

TEST(ByteIOTest, ReadsBothOrders)
{
    // Bytes 0x12 0x34 read little-endian give 0x3412, and 0xFF 0xFE read as i16le is 0xFEFF, which
    // is -257.
    const std::uint8_t data[] = {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFE, 'S', 'P', 'R', '2'};
    ByteReader r(data);
    EXPECT_EQ(r.u16le(), 0x3412);
    EXPECT_EQ(r.u16be(), 0x5678);
    EXPECT_EQ(r.i16le(), -257);
    EXPECT_EQ(r.tag(), TypeCode("SPR2"));
    EXPECT_TRUE(r.atEnd());
    ASSERT_TRUE(r.seek(0));
    EXPECT_EQ(r.u32le(), 0x78563412u);
    ASSERT_TRUE(r.seek(0));
    EXPECT_EQ(r.u32be(), 0x12345678u);
    EXPECT_EQ(r.i16be(), -2);
    // The tag packs its characters big-endian: 'S' 0x53, 'P' 0x50, 'R' 0x52, '2' 0x32.
    EXPECT_EQ(TypeCode("SPR2"), 0x53505232u);
}

TEST(ByteIOTest, ShortReadFailsWithoutMoving)
{
    const std::uint8_t data[] = {1, 2, 3};
    ByteReader r(data);
    // Four bytes are wanted but three remain, so position stays 0; after u16be one byte is left,
    // so each two-byte request below fails.
    EXPECT_FALSE(r.u32le());
    EXPECT_EQ(r.position(), 0u);
    EXPECT_EQ(r.u16be(), 0x0102);
    EXPECT_FALSE(r.u16le());
    EXPECT_FALSE(r.bytes(2));
    EXPECT_FALSE(r.sub(2));
    EXPECT_FALSE(r.skip(2));
    EXPECT_EQ(r.u8(), 3);
    EXPECT_FALSE(r.u8());
    EXPECT_FALSE(r.seek(4));
    EXPECT_TRUE(r.seek(3));
}

TEST(ByteIOTest, SubReaderAndCString)
{
    const std::uint8_t data[] = {'a', 'b', 0, 'c', 9, 9};
    ByteReader r(data);
    auto sub = r.sub(4);
    ASSERT_TRUE(sub);
    EXPECT_EQ(r.position(), 4u);
    EXPECT_EQ(sub->cstring(), "ab");
    EXPECT_FALSE(sub->cstring()) << "no zero before the end of the slice";
    EXPECT_EQ(sub->position(), 3u);
    EXPECT_EQ(r.rest().size(), 2u);
}

TEST(ByteIOTest, SpanWriterStopsAtTheEnd)
{
    std::uint8_t out[6] = {};
    ByteWriter w(out);
    w.u16le(0x1234);
    w.u32be(0xA1B2C3D4);
    EXPECT_TRUE(w.ok());
    w.u8(7);
    EXPECT_FALSE(w.ok());
    const std::uint8_t expected[] = {0x34, 0x12, 0xA1, 0xB2, 0xC3, 0xD4};
    EXPECT_TRUE(std::equal(out, out + 6, expected));
}

TEST(ByteIOTest, VectorWriterGrowsAndPatches)
{
    std::vector<std::uint8_t> out;
    ByteWriter w(out);
    w.tag(TypeCode("rsmp"));
    w.i32le(-2);
    w.bytes(std::string_view("hi"));
    w.fill(0xA3, 2);
    ASSERT_TRUE(w.seek(4));
    // Seeking back to 4 and writing 01 02 overwrites the first two bytes of i32le(-2), FE FF FF
    // FF, without changing the vector's size.
    w.i16be(0x0102);
    EXPECT_TRUE(w.ok());
    const std::vector<std::uint8_t> expected = {'r', 's', 'm', 'p', 0x01, 0x02, 0xFF, 0xFF, 'h', 'i', 0xA3, 0xA3};
    EXPECT_EQ(out, expected);
}

}  // namespace
