/*
 * Checks how SetObjectPrice, SetObjectIdentifier and NewObjectIdentifier edit an object definition
 * buffer. Each test applies an edit and reads the fields back as little-endian words. It also
 * checks that neighbouring bytes keep their fill and that a 143-byte buffer is refused unchanged.
 */
#include "export/core/ObjectDefinition.h"

#include <gtest/gtest.h>

#include <vector>

using namespace exporter;

namespace {

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at)
{
    // The top byte is widened to uint32_t before the shift by 24, because a byte of 0x80 or more,
    // promoted to int and shifted that far, would overflow.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

uint16_t U16At(const std::vector<uint8_t>& bytes, size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

}  // namespace

TEST(ObjectDefinition, PriceAndRoomScore)
{
    // The expected scores step at multiples of 125 and stay between 1 and 10: 249 gives 1, 250
    // gives 2, and 1250 up to 70000 give 10. The price word keeps only the low 16 bits, so 70000
    // stores 4464.
    struct Case {
        int32_t price;
        uint16_t priceWord;
        int score;
    } cases[] = {{0, 0, 1},
                 {125, 125, 1},
                 {249, 249, 1},
                 {250, 250, 2},
                 {1250, 1250, 10},
                 {1375, 1375, 10},
                 {70000, 70000 & 0xFFFF, 10},
                 {-300, uint16_t(-300), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        std::vector<uint8_t> objd(200, 0xA3);
        ASSERT_TRUE(SetObjectPrice(objd, c.price));
        EXPECT_EQ(U16At(objd, 36), c.priceWord);
        EXPECT_EQ(U16At(objd, 176), c.score);
        EXPECT_EQ(objd[35], 0xA3);
        EXPECT_EQ(objd[38], 0xA3);
        EXPECT_EQ(objd[178], 0xA3);
    }
}

TEST(ObjectDefinition, IdentifierMovesAndIsReplaced)
{
    std::vector<uint8_t> objd(180, 0);
    objd[28] = 0x78, objd[29] = 0x56, objd[30] = 0x34, objd[31] = 0x12;
    ASSERT_TRUE(SetObjectIdentifier(objd, 0xCAFEF00D));
    EXPECT_EQ(U32At(objd, 28), 0xCAFEF00Du);
    EXPECT_EQ(U32At(objd, 140), 0x12345678u);
    EXPECT_EQ(NewObjectIdentifier(0x0001ABCD, 0x00000010, 0x00000100), (0xABCDu << 16) ^ 0x10 ^ 0x100);
}

TEST(ObjectDefinition, ShortPayloadsAreLeftAlone)
{
    std::vector<uint8_t> objd(143, 0x11);
    EXPECT_FALSE(SetObjectIdentifier(objd, 1));
    EXPECT_FALSE(SetObjectPrice(objd, 125));
    EXPECT_EQ(objd, std::vector<uint8_t>(143, 0x11));
}
