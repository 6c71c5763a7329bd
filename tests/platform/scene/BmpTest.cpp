/*
 * Tests the BMP decoder on files built byte by byte. Little-endian writers fill a 14-byte file
 * header and a 40-byte info header, then each test appends the palette and pixels it needs.
 * DecodeBmp gives a result that tests true when a texture was made, with Texel(x, y) counted from
 * the top left and returned as 0xRRGGBB. DecodeBmpFile gives either the texture or a BmpRefusal
 * that says why the file was refused. The cases cover uncompressed, paletted, core-header and
 * run-length pictures, and refusals for damaged or oversized input.
 */
#include "platform/scene/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Writes the low 16 bits of v, low byte first.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Writes v as two 16-bit halves, low half first, so 0x00FF8000 becomes the bytes 00 80 FF 00.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// File header and 40-byte info header; the palette and pixels follow.
std::vector<uint8_t> Header(int32_t width, int32_t height, uint16_t bits, uint32_t paletteEntries,
                            uint32_t compression = 0)
{
    // After 'BM' come the file size, a reserved field and the pixel offset. Then come the info
    // header size, width, height, planes, bits per pixel, compression, image size, two
    // resolutions, colours used and colours important.
    std::vector<uint8_t> out{'B', 'M'};
    Put32(out, 0);                             // file size (not trusted)
    Put32(out, 0);                             // reserved
    // For example, 2 palette entries give 14 + 40 + 8 = 62.
    Put32(out, 14 + 40 + paletteEntries * 4);  // pixel offset
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    // A negative height keeps its two's complement bits, so -1 marks rows stored top-down.
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, compression);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    // The colours-used field tells the decoder how many 4-byte palette entries follow the header.
    Put32(out, paletteEntries);
    Put32(out, 0);
    return out;
}

TEST(Bmp, Decodes24BitBottomUpRows)
{
    // 2 by 2: bottom row blue, green; top row red, white; rows padded to 8 bytes.
    auto file = Header(2, 2, 24, 0);
    // The first row in the file is the bottom one: the bytes 255, 0, 0 are blue, then green, then
    // 2 padding bytes to make 8.
    for (uint8_t b : {255, 0, 0, 0, 255, 0, 0, 0})
        file.push_back(b);
    for (uint8_t b : {0, 0, 255, 255, 255, 255, 0, 0})
        file.push_back(b);
    auto texture = scene::DecodeBmp(file);
    ASSERT_TRUE(texture);
    // Texel(0, 0) is top left, which comes from the second row in the file.
    EXPECT_EQ(texture->Texel(0, 0), 0xFF0000u);
    EXPECT_EQ(texture->Texel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(texture->Texel(0, 1), 0x0000FFu);
    EXPECT_EQ(texture->Texel(1, 1), 0x00FF00u);
}

TEST(Bmp, DecodesPalettedTopDownRows)
{
    // 3 pixels wide, height -1 so a single row stored top-down, 8 bits per pixel, 2 palette
    // entries.
    auto file = Header(3, -1, 8, 2);
    Put32(file, 0x00000000);  // entry 0: black (blue, green, red, unused)
    Put32(file, 0x00FF8000);  // entry 1: red 0xFF, green 0x80, blue 0
    // Three index bytes and one padding byte bring the row to 4 bytes.
    for (uint8_t b : {1, 0, 1, 0})
        file.push_back(b);
    auto texture = scene::DecodeBmp(file);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Texel(0, 0), 0xFF8000u);
    EXPECT_EQ(texture->Texel(1, 0), 0u);
}

TEST(Bmp, DecodesTheCoreHeaderWithThreeBytePaletteEntries)
{
    std::vector<uint8_t> file{'B', 'M'};
    Put32(file, 0);
    Put32(file, 0);
    // 14 + 12 + 6 = 32, since a core header's palette entries take 3 bytes each.
    Put32(file, 14 + 12 + 2 * 3);  // pixel offset
    Put32(file, 12);               // core header: 16-bit sizes
    // Width 2 and height 1, each 16 bits wide in a core header.
    Put16(file, 2);
    Put16(file, 1);
    Put16(file, 1);                                // planes
    Put16(file, 1);                                // bits per pixel
    for (uint8_t b : {0, 0, 0, 0x10, 0x20, 0x30})  // blue, green, red
        file.push_back(b);
    // At 1 bit per pixel the first pixel is the top bit: 0x40 is 01000000, so pixel 0 uses entry 0
    // and pixel 1 uses entry 1; Put32 also supplies the row's padding to 4 bytes.
    Put32(file, 0x40);  // one row: pixels 0 and 1 -> entries 0 and 1
    auto texture = scene::DecodeBmp(file);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Texel(0, 0), 0u);
    // Entry 1 was stored as blue 0x10, green 0x20, red 0x30.
    EXPECT_EQ(texture->Texel(1, 0), 0x302010u);
}

TEST(Bmp, RefusesPicturesOverThePixelLimitThoughAllTheirBytesAreThere)
{
    // 10001 by 10000 at 1 bit per pixel: a 12.5 MB file asking for just over 100 megapixels.
    constexpr int32_t kWidth = 10001, kHeight = 10000;
    auto file = Header(kWidth, kHeight, 1, 2);
    Put32(file, 0);
    Put32(file, 0xFFFFFF);
    // Each 1-bit row is rounded up to whole 32-bit words: (10001 + 31) / 32 * 4 = 1252 bytes,
    // which over 10000 rows comes to about 12.5 MB.
    const size_t stride = (kWidth + 31) / 32 * 4;
    file.resize(file.size() + stride * kHeight, 0);
    EXPECT_FALSE(scene::DecodeBmp(file));
}

TEST(Bmp, MalformedFilesGiveNothing)
{
    // Two rows of 8 bytes each (6 pixel bytes plus 2 padding), so this file is complete and
    // decodes.
    auto good = Header(2, 2, 24, 0);
    good.resize(good.size() + 16, 0);
    ASSERT_TRUE(scene::DecodeBmp(good));

    auto truncated = good;
    truncated.resize(truncated.size() - 1);
    auto zeroWidth = Header(0, 2, 24, 0);
    zeroWidth.resize(zeroWidth.size() + 16, 0);
    // No pixel bytes follow the header at all.
    auto huge = Header(100000, 100000, 24, 0);
    auto oddBits = Header(2, 2, 7, 0);
    oddBits.resize(oddBits.size() + 16, 0);
    // Run-length compression paired with top-down rows.
    auto rleTopDown = Header(2, -2, 8, 0, 1);
    rleTopDown.resize(rleTopDown.size() + 2048, 0);
    // Compression 1 declared at 24 bits per pixel.
    auto rle24 = Header(2, 2, 24, 0, 1);
    rle24.resize(rle24.size() + 16, 0);
    // 4 bits per pixel can index only 16 palette entries, so 17 is refused.
    auto bigPalette = Header(2, 2, 4, 17);
    bigPalette.resize(bigPalette.size() + 100, 0);
    auto badOffset = good;
    // Bytes 10 and 11 are the low half of the pixel offset; 0xFFFF points past the end of the
    // file.
    badOffset[10] = 0xFF;
    badOffset[11] = 0xFF;

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"empty", {}},
                 {"not a bitmap", {'P', 'K', 3, 4}},
                 {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
                 {"pixels cut short", truncated},
                 {"zero width", zeroWidth},
                 {"oversized", huge},
                 {"7 bits per pixel", oddBits},
                 {"run-length rows top-down", rleTopDown},
                 {"run-length at 24 bits", rle24},
                 {"palette larger than the depth allows", bigPalette},
                 {"pixel offset past the end", badOffset}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(scene::DecodeBmp(c.bytes));
    }
}

// Four palette entries: black, red, green, blue.
std::vector<uint8_t> RleFile(int32_t width, int32_t height, uint16_t bits, std::vector<uint8_t> stream)
{
    // Compression 1 is run-length for 8 bits per pixel and 2 is run-length for 4 bits per pixel.
    auto file = Header(width, height, bits, 4, bits == 8 ? 1 : 2);
    for (uint32_t rgb : {0x000000u, 0xFF0000u, 0x00FF00u, 0x0000FFu})  // stored blue, green, red, 0
        Put32(file, rgb);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

constexpr uint32_t kBlack = 0, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// A pair (n, i) is a run of n pixels; (0, 0) ends a row, (0, 1) ends the picture, (0, 2, dx, dy)
// moves the position, and (0, n) is followed by n indices as they are, padded to an even byte
// count. Rows fill from the bottom. In 4-bit runs the two nibbles of i alternate, so (4, 0x12)
// gives 1, 2, 1, 2.
TEST(Bmp, DecodesRunLengthRows)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<std::vector<uint32_t>> rows;  // top row first
    };
    const Case cases[] = {
        {"8 bits: run, indices as they are, a move",
         RleFile(4, 3, 8,
                 {4, 1, 0, 0,                       // bottom row: four red
                  0, 3, 2, 3, 2, 0, 1, 3, 0, 0,     // three as they are (padded), one blue
                  0, 2, 1, 0, 2, 2, 0, 1}),         // one to the right, two green, the end
         {{kBlack, kGreen, kGreen, kBlack}, {kGreen, kBlue, kGreen, kBlue}, {kRed, kRed, kRed, kRed}}},
        {"4 bits: alternating run, indices as they are",
         RleFile(4, 2, 4, {4, 0x12, 0, 0, 0, 3, 0x31, 0x30, 1, 0x20, 0, 1}),
         {{kBlue, kRed, kBlue, kGreen}, {kRed, kGreen, kRed, kGreen}}},
        {"a move up past rows leaves them black",
         RleFile(2, 3, 8, {0, 2, 0, 2, 2, 3, 0, 1}), {{kBlue, kBlue}, {kBlack, kBlack}, {kBlack, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = scene::DecodeBmp(c.file);
        ASSERT_TRUE(texture);
        for (size_t y = 0; y < c.rows.size(); ++y)
            for (size_t x = 0; x < c.rows[y].size(); ++x)
                EXPECT_EQ(texture->Texel(int(x), int(y)), c.rows[y][x]) << x << ", " << y;
    }
}

TEST(Bmp, RunsAndMovesOutsideThePictureAreDamage)
{
    // Each stream is decoded into a 4 by 3 picture. In "rows beyond the top", four row ends reach
    // a fourth row, which the picture does not have.
    const struct {
        const char* name;
        std::vector<uint8_t> stream;
    } cases[] = {
        {"run past the row's end", {5, 1, 0, 1}},
        {"indices past the row's end", {0, 5, 1, 1, 1, 1, 1, 0, 0, 1}},
        {"move past the right edge", {0, 2, 5, 0, 0, 1}},
        {"move above the top", {0, 2, 0, 4, 0, 1}},
        {"rows beyond the top", {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1}},
        {"no end", {4, 1, 0, 0}},
        {"indices cut short", {0, 4, 1, 2}},
        {"half a pair", {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = RleFile(4, 3, 8, c.stream);
        // Unlike DecodeBmp, DecodeBmpFile gives a variant that holds either the texture or the
        // reason for refusing.
        auto decoded = scene::DecodeBmpFile(file);
        ASSERT_TRUE(std::holds_alternative<scene::BmpRefusal>(decoded));
        EXPECT_EQ(std::get<scene::BmpRefusal>(decoded), scene::BmpRefusal::Damaged);
    }
}

// A file that does not start with 'BM', including an empty one, is not a bitmap; one with 'BM' but
// cut short is damaged. Oversized pictures are refused as too large even with no pixel bytes
// present, so the size is judged before the data length. 20000 by 1 is refused for one side alone,
// though its pixel count is small.
TEST(Bmp, RefusalsSayWhy)
{
    auto good = Header(2, 2, 24, 0);
    good.resize(good.size() + 16, 0);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        scene::BmpRefusal why;
    } cases[] = {
        {"empty", {}, scene::BmpRefusal::NotABitmap},
        {"another format", {'P', 'K', 3, 4}, scene::BmpRefusal::NotABitmap},
        {"just the letters", {'B', 'M'}, scene::BmpRefusal::Damaged},
        {"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), scene::BmpRefusal::Damaged},
        {"more pixels than the limit", Header(12000, 12000, 24, 0), scene::BmpRefusal::TooLarge},
        {"a side too long", Header(20000, 1, 24, 0), scene::BmpRefusal::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = scene::DecodeBmpFile(c.bytes);
        ASSERT_TRUE(std::holds_alternative<scene::BmpRefusal>(decoded));
        EXPECT_EQ(std::get<scene::BmpRefusal>(decoded), c.why);
    }
}

}  // namespace
