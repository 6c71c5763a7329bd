/*
 * Tests the guarded allocator. galloc hands back a payload 8 bytes into a block that opens with a
 * "GMEM" head and a little-endian 32-bit size, and the block carries a "GEND" tail right after the
 * payload. gfree returns 1 when it releases a block; when it refuses, it returns 0 and prints one
 * line naming the reason. Printed captures that output so each test can compare the exact text.
 */
#include "foundation/GAlloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Printed {
    std::string text;
    // Starts gtest's stdout capture, runs the callable once, then reads back everything it
    // printed. Capture must be started before the call and read after it.
    template <typename Fn> explicit Printed(Fn&& fn)
    {
        testing::internal::CaptureStdout();
        fn();
        text = testing::internal::GetCapturedStdout();
    }
};

// The header is 4 sentinel bytes plus 4 size bytes, so the block starts 8 bytes before the
// payload.
unsigned char* BlockStart(void* payload) { return static_cast<unsigned char*>(payload) - 8; }

TEST(GAlloc, BlockCarriesSentinelsAndSize)
{
    void* payload = galloc(5);
    ASSERT_NE(payload, nullptr);
    const unsigned char* block = BlockStart(payload);
    EXPECT_EQ(std::memcmp(block, "GMEM", 4), 0);
    const unsigned char size[4] = {5, 0, 0, 0};  // little-endian payload size
    EXPECT_EQ(std::memcmp(block + 4, size, 4), 0);
    // The tail starts at block offset 8 + 5 = 13, so it is not rounded up to any alignment.
    EXPECT_EQ(std::memcmp(block + 8 + 5, "GEND", 4), 0);  // unaligned, right after the payload
    EXPECT_EQ(gfree(payload), 1);
}

TEST(GAlloc, InvalidSizesGiveNothing)
{
    for (int32_t size : {0, -5, INT32_MIN}) {
        SCOPED_TRACE(size);
        // Seeded with a non-null value so the check below shows that galloc itself returned
        // nullptr.
        void* result = reinterpret_cast<void*>(1);
        Printed out([&] { result = galloc(size); });
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(out.text, "galloc - INVALID SIZE " + std::to_string(size) + "\n");
    }
}

TEST(GAlloc, SmallestBlockIsReleasedSilently)
{
    void* payload = galloc(1);
    ASSERT_NE(payload, nullptr);
    int32_t result = 0;
    Printed out([&] { result = gfree(payload); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(out.text, "");
}

TEST(GFree, SmallIntegersCountAsNull)
{
    // Every value from -2047 to 2047 tested here is reported as null rather than read as a block.
    for (intptr_t value : {intptr_t(0), intptr_t(100), intptr_t(-100), intptr_t(2047), intptr_t(-2047)}) {
        SCOPED_TRACE(value);
        int32_t result = 1;
        Printed out([&] { result = gfree(reinterpret_cast<void*>(value)); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(out.text, "gfree - ATTEMPT TO FREE NULL POINTER\n");
    }
}

TEST(GFree, SecondReleaseIsRefused)
{
    void* payload = galloc(16);
    // The first release must succeed so that the second call meets a block that has already been
    // released.
    ASSERT_EQ(gfree(payload), 1);
    int32_t result = 1;
    Printed out([&] { result = gfree(payload); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out.text, "gfree - ATTEMPT TO FREE MEMORY TWICE\n");
}

TEST(GFree, CorruptedBlockIsReportedAndKept)
{
    struct Case {
        const char* name;
        int offsetFromBlock;  // byte to damage, counted from the block start; payload is 7 bytes
    };
    // The 7-byte payload puts the tail at offsets 15 to 18. XOR with the non-zero 0x5A always
    // changes the damaged byte.
    const Case cases[] = {
        {"first byte of the tail", 8 + 7},
        {"last byte of the tail", 8 + 7 + 3},
        {"head sentinel", 0},
        {"size word", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* payload = galloc(7);
        ASSERT_NE(payload, nullptr);
        unsigned char* damaged = BlockStart(payload) + c.offsetFromBlock;
        const unsigned char original = *damaged;
        *damaged ^= 0x5A;
        int32_t result = 1;
        Printed out([&] { result = gfree(payload); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(out.text, "gfree - SENTINAL CORRUPTED; PROBABLE MEMORY DATA CORRUPTION\n");
        // The block was kept: mended, it is released normally.
        *damaged = original;
        // Succeeding after the byte is restored shows that the refused gfree left the block
        // allocated and unchanged.
        EXPECT_EQ(gfree(payload), 1);
    }
}

TEST(GFree, HeadMarkedReleasedReadsAsDoubleRelease)
{
    void* payload = galloc(4);
    std::memcpy(BlockStart(payload), "GFRE", 4);
    Printed out([&] { EXPECT_EQ(gfree(payload), 0); });
    EXPECT_EQ(out.text, "gfree - ATTEMPT TO FREE MEMORY TWICE\n");
    std::memcpy(BlockStart(payload), "GMEM", 4);
    EXPECT_EQ(gfree(payload), 1);
}

TEST(GFree, PointerNeverHandedOutIsRefusedUnread)
{
    // The static array is zero-filled, so no head sentinel is found, and offset 8 keeps the header
    // read inside the array.
    static unsigned char notABlock[64];
    Printed out([&] { EXPECT_EQ(gfree(notABlock + 8), 0); });
    EXPECT_EQ(out.text, "gfree - SENTINAL CORRUPTED; PROBABLE MEMORY DATA CORRUPTION\n");
}

TEST(GFree, BlocksAtTheSizeLimitAreNeverReleased)
{
    // Allocation has no limit; release does (the block is kept, as for any rejected one).
    void* payload = galloc(foundation::kGuardedBlockLimit);
    ASSERT_NE(payload, nullptr);
    Printed out([&] { EXPECT_EQ(gfree(payload), 0); });
    EXPECT_EQ(out.text, "gfree - SENTINAL CORRUPTED; PROBABLE MEMORY DATA CORRUPTION\n");
    // Because the test frees the block with std::free on its start, galloc's block must come from
    // malloc.
    std::free(BlockStart(payload));  // the test's own clean-up of the kept block
    void* below = galloc(foundation::kGuardedBlockLimit - 1);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(gfree(below), 1);
}

}  // namespace
