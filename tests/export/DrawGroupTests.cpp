/*
 * Tests the draw-group payload. Version 20004 is written as a 16-bit version followed by 32-bit
 * little-endian fields, and older versions are read and come back as 20004. Truncated input is
 * refused, FindImage looks up an image by direction and zoom, and FitDrawGroupOffsets sets sprite
 * offsets from one view box per rotation. PayloadBuilder spells out the expected bytes field by
 * field, and MakeSprite gives every sprite the same references and floats so that only offsets and
 * flags vary.
 */
#include "export/core/DrawGroups.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

using namespace exporter;

namespace {

using Bytes = std::vector<uint8_t>;

// Appends each value low byte first, and F32 writes the float's IEEE bit pattern.
struct PayloadBuilder {
    Bytes bytes;
    PayloadBuilder& U8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    PayloadBuilder& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    PayloadBuilder& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    PayloadBuilder& F32(float v) { return U32(std::bit_cast<uint32_t>(v)); }
};

// The default offsets 111 and 222 show up below as offsets left untouched.
DrawGroupSprite MakeSprite(uint32_t flags, int x = 111, int y = 222)
{
    DrawGroupSprite sprite;
    sprite.reference1 = 100;
    sprite.reference2 = 4;
    sprite.xOffset = x;
    sprite.yOffset = y;
    sprite.depth = 1.5f;
    sprite.further1 = -2.25f;
    sprite.further2 = 3.0f;
    sprite.flags = flags;
    return sprite;
}

DrawGroupImage MakeImage(int direction, int zoom, std::vector<DrawGroupSprite> sprites)
{
    // direction is a bit index into the mask, so direction 4 gives 0x10.
    return DrawGroupImage{1u << direction, static_cast<uint32_t>(zoom), std::move(sprites)};
}

}  // namespace

TEST(DrawGroups, Version20004RoundTripsByteForByte)
{
    DrawGroupList list;
    list.name = "ignored by the payload";
    list.images.push_back(MakeImage(0, 3, {MakeSprite(0), MakeSprite(1, -5, -6)}));
    list.images.push_back({0x55, 1, {}});
    Bytes payload = WriteDrawGroupPayload(list);
    EXPECT_EQ(payload.size(), DrawGroupPayloadSize(list));

    PayloadBuilder expected;
    // The layout is the version and image count, then for each image its mask, zoom and sprite
    // count, and for each sprite reference1, reference2, x, y, depth, flags, further1 and
    // further2. Two 12-byte image headers and two 32-byte sprites make 2 + 4 + 24 + 64 = 94 bytes.
    expected.U16(20004).U32(2);
    expected.U32(1).U32(3).U32(2);
    expected.U32(100).U32(4).U32(111).U32(222).F32(1.5f).U32(0).F32(-2.25f).F32(3.0f);
    expected.U32(100).U32(4).U32(uint32_t(-5)).U32(uint32_t(-6)).F32(1.5f).U32(1).F32(-2.25f).F32(3.0f);
    expected.U32(0x55).U32(1).U32(0);
    EXPECT_EQ(payload, expected.bytes);

    auto images = ReadDrawGroupPayload(payload);
    ASSERT_TRUE(images);
    // The name is not in the payload, so it is carried over from list.
    DrawGroupList back{list.name, *images};
    EXPECT_EQ(WriteDrawGroupPayload(back), payload);
}

TEST(DrawGroups, Version20003IsWrittenBackAs20004)
{
    PayloadBuilder old;
    old.U16(20003).U32(1).U32(4).U32(2).U32(1);
    // A 20003 sprite has 24 bytes, lacking the two further floats.
    old.U32(7).U32(8).U32(uint32_t(-9)).U32(10).F32(0.5f).U32(1);
    auto images = ReadDrawGroupPayload(old.bytes);
    ASSERT_TRUE(images);
    ASSERT_EQ(images->size(), 1u);
    ASSERT_EQ((*images)[0].sprites.size(), 1u);
    const DrawGroupSprite& sprite = (*images)[0].sprites[0];
    EXPECT_EQ(sprite.xOffset, -9);
    // The missing floats read as 0, and writing appends them as zeros.
    EXPECT_EQ(sprite.further1, 0.0f);
    EXPECT_EQ(sprite.further2, 0.0f);

    PayloadBuilder expected;
    expected.U16(20004).U32(1).U32(4).U32(2).U32(1);
    expected.U32(7).U32(8).U32(uint32_t(-9)).U32(10).F32(0.5f).U32(1).F32(0).F32(0);
    EXPECT_EQ(WriteDrawGroupPayload({"", *images}), expected.bytes);
}

TEST(DrawGroups, OlderVersionsKeepOnlyDrawnSprites)
{
    for (int version : {20000, 20001}) {
        SCOPED_TRACE(version);
        PayloadBuilder old;
        // The image count is 1; these versions use 16-bit counts and fields.
        old.U16(uint16_t(version)).U16(1);
        old.U16(2).U8(0x11).U8(2);  // two sprites, directions 0 and 4, zoom 2
        old.U16(uint16_t(-3)).U16(100).U16(uint16_t(-1)).U16(uint16_t(-1)).U16(uint16_t(-12)).U16(34);
        if (version > 20000)
            old.F32(2.5f);
        old.U16(uint16_t(-2)).U16(1).U16(2).U16(3).U16(4).U16(5);  // another kind: dropped
        if (version > 20000)
            old.F32(9.0f);
        auto images = ReadDrawGroupPayload(old.bytes);
        ASSERT_TRUE(images);
        ASSERT_EQ(images->size(), 1u);
        // 0x11 holds bits 0 and 4, and only one of the two sprites survives.
        EXPECT_EQ((*images)[0].directionMask, 0x11u);
        EXPECT_EQ((*images)[0].zoom, 2u);
        ASSERT_EQ((*images)[0].sprites.size(), 1u);
        const DrawGroupSprite& sprite = (*images)[0].sprites[0];
        EXPECT_EQ(sprite.reference1, 100);
        EXPECT_EQ(sprite.reference2, -1);
        EXPECT_EQ(sprite.flags & 1, 1u);
        EXPECT_EQ(sprite.xOffset, -12);
        EXPECT_EQ(sprite.yOffset, 34);
        // Version 20000 has no depth float, so depth is 0.
        EXPECT_EQ(sprite.depth, version > 20000 ? 2.5f : 0.0f);
    }
}

TEST(DrawGroups, TruncatedPayloadsAreRefused)
{
    DrawGroupList list;
    list.images.push_back(MakeImage(2, 1, {MakeSprite(0), MakeSprite(0)}));
    Bytes payload = WriteDrawGroupPayload(list);
    // Every proper prefix, the empty payload included, is refused.
    for (size_t size = 0; size < payload.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(ReadDrawGroupPayload(Bytes(payload.begin(), payload.begin() + size)));
    }
    // A count far beyond the bytes ends at the payload's end.
    PayloadBuilder lying;
    // 18 bytes claim 0xFFFFFFFF images and, in the first of them, 0x7FFFFFFF sprites.
    lying.U16(20004).U32(0xFFFFFFFF).U32(1).U32(1).U32(0x7FFFFFFF);
    EXPECT_FALSE(ReadDrawGroupPayload(lying.bytes));
}

TEST(DrawGroups, FindImageTakesTheFirstMatch)
{
    DrawGroupList list;
    list.images.push_back(MakeImage(2, 3, {}));
    list.images.push_back({0x14, 2, {MakeSprite(0)}});
    list.images.push_back({0x04, 2, {}});
    // The images are mask 0x04 at zoom 3, mask 0x14 at zoom 2 and mask 0x04 at zoom 2, so
    // direction 2 at zoom 2 matches both later images and gets the first.
    EXPECT_EQ(list.FindImage(2, 3), &list.images[0]);
    EXPECT_EQ(list.FindImage(4, 2), &list.images[1]);
    EXPECT_EQ(list.FindImage(2, 2), &list.images[1]);
    EXPECT_EQ(list.FindImage(6, 2), nullptr);
    // No image has bit 6, and 40 lies past the mask's 32 bits, so neither finds anything.
    EXPECT_EQ(list.FindImage(40, 2), nullptr);
    EXPECT_NE(list.images[1].Sprite(0), nullptr);
    // Sprite gives null past the image's one sprite.
    EXPECT_EQ(list.images[1].Sprite(1), nullptr);
}

TEST(DrawGroups, OffsetsFollowTheViewBoxes)
{
    // The cases fit x = first field − 348 and y = second + fourth − 281, each divided by 2 to the
    // power 3 − zoom and truncated toward zero. Box {300, 200, 60, 100} gives −48 and 19 at zoom
    // 3, −24 and 9 at zoom 2, and −12 and 4 at zoom 1, while {341, 174} gives −7 / 4 = −1 rather
    // than −2.
    struct Case {
        const char* name;
        ViewBox box;
        int zoom;
        int x, y;
    } cases[] = {
        {"anchor at every zoom 3", {348, 181, 50, 100}, 3, 0, 0},
        {"anchor at every zoom 2", {348, 181, 50, 100}, 2, 0, 0},
        {"anchor at every zoom 1", {348, 181, 50, 100}, 1, 0, 0},
        {"full", {300, 200, 60, 100}, 3, -48, 19},
        {"half", {300, 200, 60, 100}, 2, -24, 9},
        {"quarter", {300, 200, 60, 100}, 1, -12, 4},
        {"toward zero", {341, 174, 60, 100}, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawGroupList list;
        list.images.push_back(MakeImage(4, c.zoom, {MakeSprite(0)}));
        ViewBox boxes[4] = {};
        boxes[2] = c.box;  // direction 4 is rotation 2
        // The 4 is the number of boxes passed.
        FitDrawGroupOffsets(list, boxes, 4);
        EXPECT_EQ(list.images[0].sprites[0].xOffset, c.x);
        EXPECT_EQ(list.images[0].sprites[0].yOffset, c.y);
    }
}

TEST(DrawGroups, FlaggedSpritesAndUntouchedImages)
{
    // By the rule above, these boxes give offsets of 1, 2, 3 and 4 on both axes for rotations 0 to
    // 3.
    ViewBox boxes[4] = {{349, 0, 10, 282}, {350, 0, 10, 283}, {351, 0, 10, 284}, {352, 0, 10, 285}};
    DrawGroupList list;
    list.images.push_back(MakeImage(0, 3, {MakeSprite(0), MakeSprite(1)}));
    list.images.push_back(MakeImage(2, 3, {MakeSprite(0), MakeSprite(1)}));
    list.images.push_back(MakeImage(4, 3, {MakeSprite(0), MakeSprite(1)}));
    list.images.push_back(MakeImage(6, 3, {MakeSprite(0), MakeSprite(1)}));
    list.images.push_back(MakeImage(6, 3, {MakeSprite(0)}));  // second of the same: not found
    list.images.push_back(MakeImage(1, 3, {MakeSprite(0)}));  // odd direction: not fitted
    FitDrawGroupOffsets(list, boxes, 4);

    struct Expected {
        int image, sprite, x, y;
    } expected[] = {
        {0, 0, 1, 1}, {0, 1, 111, 222},  // flagged in direction 0 keeps the template's offsets
        {1, 0, 2, 2}, {1, 1, 1, 1},      // flagged in 2 or 6: box 0
        {2, 0, 3, 3}, {2, 1, 2, 2},      // flagged in 4: box 1
        {3, 0, 4, 4}, {3, 1, 1, 1},     {4, 0, 111, 222}, {5, 0, 111, 222},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << e.image << "/" << e.sprite);
        EXPECT_EQ(list.images[e.image].sprites[e.sprite].xOffset, e.x);
        EXPECT_EQ(list.images[e.image].sprites[e.sprite].yOffset, e.y);
        EXPECT_EQ(list.images[e.image].sprites[e.sprite].reference1, 100);
        // Only the offsets change; references and depth keep the template's values.
        EXPECT_EQ(list.images[e.image].sprites[e.sprite].depth, 1.5f);
    }
}
