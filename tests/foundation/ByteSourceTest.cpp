/*
 * Tests the byte sources through SourceReader: reads from an in-memory source at and across
 * arbitrary offsets, failed reads that leave the position alone, and a file that shrinks after its
 * size was given at open.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "foundation/ByteSource.h"

using namespace foundation;

namespace {

// Byte i is i*7 plus i/256, cut to 8 bits; the second term shifts each 256-byte block (i=0 gives
// 0, i=256 gives 1), so a read from a wrong offset shows.
std::vector<std::uint8_t> Counting(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(i * 7 + i / 256);
    return bytes;
}

// Reads that straddle the reader's buffer, jumps back and forth, and short reads that move
// nothing, whatever the buffer held.
TEST(ByteSourceTest, ReaderGivesTheBytesWhereverTheBufferEnds)
{
    const std::vector<std::uint8_t> data = Counting(300'000);
    const MemoryBytes source(data);
    // The reader starts at offset 10, but seek takes absolute offsets in the source, so seek(5)
    // below lands before that start.
    SourceReader reader(source, 10);
    EXPECT_EQ(reader.u8(), data[10]);
    ASSERT_TRUE(reader.seek(65'530));
    auto across = reader.bytes(20);  // past the first read-ahead
    ASSERT_TRUE(across);
    EXPECT_TRUE(std::equal(across->begin(), across->end(), data.begin() + 65'530));
    std::vector<std::uint8_t> large(100'000);
    ASSERT_TRUE(reader.read(large));
    EXPECT_TRUE(std::equal(large.begin(), large.end(), data.begin() + 65'550));
    // The 20 bytes ended at 65'550, and the 100'000-byte read continues from there.
    EXPECT_EQ(reader.position(), 165'550u);
    ASSERT_TRUE(reader.seek(5));
    EXPECT_EQ(reader.u8(), data[5]);

    ASSERT_TRUE(reader.seek(data.size() - 3));
    EXPECT_FALSE(reader.bytes(4));
    EXPECT_FALSE(reader.skip(4));
    EXPECT_EQ(reader.position(), data.size() - 3);
    EXPECT_TRUE(reader.bytes(3));
    EXPECT_FALSE(reader.u8());
    EXPECT_FALSE(reader.seek(data.size() + 1));
}

// Another program cuts the file short after it was opened: a read of what is gone fails.
TEST(ByteSourceTest, AFileCutShortFailsItsReads)
{
    const std::filesystem::path path = testing::TempDir() + "byte-source-cut.bin";
    const std::vector<std::uint8_t> data = Counting(100'000);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    // The size 100'000 is fixed at open, before the file is cut to 50'000: a read ending exactly
    // at 50'000 succeeds, one ending at 50'005 fails, and the reader's failed read keeps its
    // position.
    const FileBytes file(::open(path.c_str(), O_RDONLY | O_CLOEXEC), data.size());
    std::filesystem::resize_file(path, 50'000);
    std::vector<std::uint8_t> into(10);
    EXPECT_TRUE(file.ReadAt(49'990, into));
    EXPECT_FALSE(file.ReadAt(49'995, into));
    SourceReader reader(file, 40'000);
    EXPECT_FALSE(reader.bytes(20'000));
    EXPECT_EQ(reader.position(), 40'000u);
    std::filesystem::remove(path);
}

}  // namespace
