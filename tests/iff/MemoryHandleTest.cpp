/*
 * Checks the memory-handle API. New blocks are filled with 0xA3, and disposal frees a live handle
 * once, reporting kErrHandleNotLive afterwards. Nested locks block resizing, and resizing keeps
 * existing bytes while filling new ones. A dead handle answers every query with an empty result.
 * HandleError holds the status of the latest call, so each check directly follows its call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "iff/MemoryHandle.h"

using namespace iff;

namespace {

TEST(MemoryHandleTest, NewBlockIsFilledAndDisposeFreesOnce)
{
    std::size_t before = LiveHandleCount();
    Handle h = NewHandle(10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(HandleError(), kNoError);
    EXPECT_EQ(GetHandleSize(h), 10u);
    auto* p = static_cast<std::uint8_t*>(LockHandle(h));
    EXPECT_TRUE(std::all_of(p, p + 10, [](std::uint8_t b) { return b == 0xA3; }));
    UnlockHandle(h);
    EXPECT_EQ(LiveHandleCount(), before + 1);

    DisposeHandle(h);
    EXPECT_EQ(HandleError(), kNoError);
    EXPECT_EQ(LiveHandleCount(), before);
    DisposeHandle(h);  // the second call finds nothing live and frees nothing
    EXPECT_EQ(HandleError(), kErrHandleNotLive);
    EXPECT_EQ(LiveHandleCount(), before);
    // Null is treated like a disposed handle.
    DisposeHandle(nullptr);
    EXPECT_EQ(HandleError(), kErrHandleNotLive);
}

TEST(MemoryHandleTest, LockedHandleKeepsItsSize)
{
    Handle h = NewHandle(4);
    auto* p = static_cast<std::uint8_t*>(LockHandle(h));
    std::memcpy(p, "abcd", 4);
    EXPECT_EQ(SetHandleSize(h, 8), kErrHandleLocked);
    EXPECT_EQ(HandleError(), kErrHandleLocked);
    EXPECT_EQ(GetHandleSize(h), 4u);
    EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);

    // Two locks need two unlocks; after one, the size is still fixed.
    LockHandle(h);  // locks nest
    UnlockHandle(h);
    EXPECT_EQ(SetHandleSize(h, 8), kErrHandleLocked);
    UnlockHandle(h);
    EXPECT_EQ(SetHandleSize(h, 8), kNoError);
    auto bytes = HandleBytes(h);
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(std::memcmp(bytes.data(), "abcd\xA3\xA3\xA3\xA3", 8), 0) << "content kept, grown bytes filled";
    // Shrinking keeps the leading bytes.
    EXPECT_EQ(SetHandleSize(h, 2), kNoError);
    EXPECT_EQ(std::memcmp(HandleBytes(h).data(), "ab", 2), 0);
    EXPECT_EQ(SetHandleSize(h, 0), kNoError);
    EXPECT_EQ(GetHandleSize(h), 0u);
    DisposeHandle(h);
    EXPECT_EQ(HandleError(), kNoError);
}

TEST(MemoryHandleTest, EmptyHandle)
{
    Handle h = NewHandle(0);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(LockHandle(h), nullptr);
    EXPECT_EQ(SetHandleSize(h, 3), kNoError) << "a size-0 lock does not count";
    DisposeHandle(h);
}

TEST(MemoryHandleTest, DeadHandleQueries)
{
    Handle h = NewHandle(1);
    DisposeHandle(h);
    // Each query on a disposed handle returns an empty value (0, null or an empty span) and sets
    // kErrHandleNotLive.
    EXPECT_EQ(GetHandleSize(h), 0u);
    EXPECT_EQ(HandleError(), kErrHandleNotLive);
    EXPECT_EQ(LockHandle(h), nullptr);
    EXPECT_EQ(SetHandleSize(h, 5), kErrHandleNotLive);
    EXPECT_TRUE(HandleBytes(h).empty());
}

}  // namespace
