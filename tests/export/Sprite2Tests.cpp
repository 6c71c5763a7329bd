/*
 * Tests the sprite frame encoder against hand-built command streams, and the decoders against the
 * encoder. The tests then cover whole payloads: their header, offset table and fill, frames shared
 * by several offsets, and the size and count limits. FromRows and RandomViews build colour and
 * depth bitmaps of one size. Expect, Header and Frame assemble the exact bytes a frame should
 * have. Encode and ExpectDecodesTo link the encoder's input to the decoder's output for round
 * trips.
 */
#include "export/core/Sprite2.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>

using namespace exporter;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kPaintedDepth = 200;
constexpr uint8_t kColourUnderTransparent = 7;

struct Views {
    Bitmap8 colour;
    Bitmap8 depth;
};

// One string per row, top first: '.' is a transparent pixel (depth 255, colour 7), any other
// character an opaque pixel of depth 200 whose colour is the character.
Views FromRows(std::initializer_list<std::string> rows)
{
    // The width comes from the first row, so every row string must be at least that long.
    int height = static_cast<int>(rows.size());
    int width = static_cast<int>(rows.begin()->size());
    Views views{Bitmap8(width, height, 0), Bitmap8(width, height, 0)};
    int y = 0;
    for (const std::string& row : rows) {
        for (int x = 0; x < width; ++x) {
            bool transparent = row[x] == '.';
            views.colour.RowFromTop(y)[x] = transparent ? kColourUnderTransparent : static_cast<uint8_t>(row[x]);
            views.depth.RowFromTop(y)[x] = transparent ? kTransparentDepth : kPaintedDepth;
        }
        ++y;
    }
    return views;
}

Rect16 Whole(const Views& views)
{
    // Rect16 is built as top, left, bottom, right, so this covers the whole bitmap.
    return {0, 0, static_cast<int16_t>(views.colour.height), static_cast<int16_t>(views.colour.width)};
}

Bytes Encode(const Views& views)
{
    auto frame = EncodeSprite2Frame(views.colour.View(), views.depth.View(), Whole(views), Whole(views));
    // A refused frame becomes an empty vector, which no expected frame equals.
    return frame ? *frame : Bytes{};
}

// Builders for expected frames.
struct Expect {
    Bytes bytes;
    Expect& Word(uint16_t opcode, int count)
    {
        // Opcode and count share one 16-bit word, written low byte first.
        uint16_t word = static_cast<uint16_t>(opcode | count);
        bytes.push_back(static_cast<uint8_t>(word));
        bytes.push_back(static_cast<uint8_t>(word >> 8));
        return *this;
    }
    // The count of a row word is the row's length in bytes, including the word itself. An empty
    // row is Row(2); a row of "ab" is 2 + 2 + 4 = 8.
    Expect& Row(int count) { return Word(kSprite2RowStart, count); }
    Expect& Opaque(int count) { return Word(kSprite2Opaque, count); }
    Expect& Transparent(int count) { return Word(kSprite2Transparent, count); }
    Expect& Skip(int count) { return Word(kSprite2SkipRows, count); }
    Expect& End() { return Word(kSprite2End, 0); }
    Expect& Pixels(const std::string& colours)
    {
        for (char c : colours) {
            // Each opaque pixel takes two bytes, depth first, then colour.
            bytes.push_back(kPaintedDepth);
            bytes.push_back(static_cast<uint8_t>(c));
        }
        return *this;
    }
};

Bytes Header(int width, int height, int transparentColour, int yOffset = 0, int xOffset = 0)
{
    // A 16-byte header: width and height, flags 3, two zero bytes, two bytes of 0xA3, then the
    // transparent colour and the y and x offsets, each little-endian.
    return {uint8_t(width),
            uint8_t(width >> 8),
            uint8_t(height),
            uint8_t(height >> 8),
            3,
            0,
            0,
            0,
            0xA3,
            0xA3,
            uint8_t(transparentColour),
            uint8_t(transparentColour >> 8),
            uint8_t(yOffset),
            uint8_t(yOffset >> 8),
            uint8_t(xOffset),
            uint8_t(xOffset >> 8)};
}

Bytes Frame(Bytes header, const Expect& stream)
{
    header.insert(header.end(), stream.bytes.begin(), stream.bytes.end());
    return header;
}

}  // namespace

TEST(EncodeSprite2Frame, CommandStreams)
{
    struct Case {
        const char* name;
        Views views;
        Expect stream;
    } cases[] = {
        {"five empty rows become one skip", FromRows({"...", "...", "...", "...", "..."}), Expect().Skip(5).End()},
        {"two empty rows stay rows", FromRows({"...", "..."}), Expect().Row(2).Row(2).End()},
        {"trailing empty rows leave no trace", FromRows({"ab", "cd", "..", "..", "..", ".."}),
         Expect().Row(8).Opaque(2).Pixels("ab").Row(8).Opaque(2).Pixels("cd").End()},
        {"leading run stored, trailing run dropped", FromRows({"...ab...."}),
         Expect().Row(10).Transparent(3).Opaque(2).Pixels("ab").End()},
        {"opaque first has no transparent word", FromRows({"ab."}), Expect().Row(8).Opaque(2).Pixels("ab").End()},
        {"gap inside a row", FromRows({"a..b"}),
         Expect().Row(12).Opaque(1).Pixels("a").Transparent(2).Opaque(1).Pixels("b").End()},
        {"three empty rows inside become a skip", FromRows({"a", ".", ".", ".", "b"}),
         Expect().Row(6).Opaque(1).Pixels("a").Skip(3).Row(6).Opaque(1).Pixels("b").End()},
        {"two empty rows inside stay rows", FromRows({"a", ".", ".", "b"}),
         Expect().Row(6).Opaque(1).Pixels("a").Row(2).Row(2).Row(6).Opaque(1).Pixels("b").End()},
        {"leading empty rows skip", FromRows({".", ".", ".", "a"}),
         Expect().Skip(3).Row(6).Opaque(1).Pixels("a").End()},
        {"one trailing empty row stays", FromRows({"a", "."}), Expect().Row(6).Opaque(1).Pixels("a").Row(2).End()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The header's transparent colour is the colour of the top-left pixel even when that pixel
        // is transparent, which FromRows gives colour 7.
        int topLeft = c.views.colour.RowFromTop(0)[0];
        EXPECT_EQ(Encode(c.views), Frame(Header(c.views.colour.width, c.views.colour.height, topLeft), c.stream));
    }
}

TEST(EncodeSprite2Frame, OnlyDepth255IsTransparent)
{
    Views views = FromRows({"ab"});
    views.depth.RowFromTop(0)[0] = 254;
    views.depth.RowFromTop(0)[1] = 0;
    Expect stream;
    // Depths 254 and 0 are both written as opaque pixels.
    stream.Row(8).Opaque(2).bytes.insert(stream.bytes.end(), {254, 'a', 0, 'b'});
    stream.End();
    EXPECT_EQ(Encode(views), Frame(Header(2, 1, 'a'), stream));
}

TEST(EncodeSprite2Frame, SubRectangleAndOffsets)
{
    Views views = FromRows({"wxyz", "a..b", "cdef"});
    // The second rectangle picks rows 1–2 and columns 2–3. The offsets are its top and left less
    // the first rectangle's, 1 − 0 and 2 − 1.
    auto frame = EncodeSprite2Frame(views.colour.View(), views.depth.View(), {0, 1, 3, 4}, {1, 2, 3, 4});
    ASSERT_TRUE(frame);
    // Rows 1-2, columns 2-3; the transparent colour is still the view's own top-left pixel.
    EXPECT_EQ(*frame,
              Frame(Header(2, 2, 'w', 1, 1),
                    Expect().Row(8).Transparent(1).Opaque(1).Pixels("b").Row(8).Opaque(2).Pixels("ef").End()));
}

TEST(EncodeSprite2Frame, EmptyRectangleHasZeroSize)
{
    Views views = FromRows({"ab", "cd"});
    // Top equals bottom, so the rectangle has no rows, and the header states 0 by 0 with only an
    // end word.
    auto frame = EncodeSprite2Frame(views.colour.View(), views.depth.View(), {0, 0, 2, 2}, {1, 1, 1, 2});
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, Frame(Header(0, 0, 'a'), Expect().End()));
}

TEST(EncodeSprite2Frame, RefusesWhatCannotBeEncoded)
{
    Views views = FromRows({"ab", "cd"});
    Views other = FromRows({"abc"});
    // The three refusals are, in order: depth and colour of different sizes, a bottom of 3 on a
    // 2-row view, and a negative top.
    EXPECT_FALSE(EncodeSprite2Frame(views.colour.View(), other.depth.View(), Whole(views), Whole(views)));
    EXPECT_FALSE(EncodeSprite2Frame(views.colour.View(), views.depth.View(), Whole(views), {0, 0, 3, 2}));
    EXPECT_FALSE(EncodeSprite2Frame(views.colour.View(), views.depth.View(), Whole(views), {-1, 0, 2, 2}));

    // A row of 5000 opaque pixels takes more bytes than a 13-bit count can say.
    Views wide{Bitmap8(5000, 1, 1), Bitmap8(5000, 1, 10)};
    // That row would need 2 + 2 + 10000 bytes, well past 8191.
    EXPECT_FALSE(EncodeSprite2Frame(wide.colour.View(), wide.depth.View(), Whole(wide), Whole(wide)));
    // 9000 empty rows cannot be one skip.
    Views tall{Bitmap8(1, 9000, 1), Bitmap8(1, 9000, kTransparentDepth)};
    EXPECT_FALSE(EncodeSprite2Frame(tall.colour.View(), tall.depth.View(), Whole(tall), Whole(tall)));
}

namespace {

Views RandomViews(std::mt19937& random, int width, int height)
{
    Views views{Bitmap8(width, height, 0), Bitmap8(width, height, 0)};
    // Depth is drawn from 0..254 so that opaque pixels never read as transparent. Up to half the
    // rows may be forced empty.
    std::uniform_int_distribution<int> byte(0, 254), percent(0, 99);
    int emptyRowChance = percent(random) / 2;
    for (int y = 0; y < height; ++y) {
        bool emptyRow = percent(random) < emptyRowChance;
        bool transparent = percent(random) < 50;
        for (int x = 0; x < width; ++x) {
            // Transparency flips with a 20% chance per pixel, giving runs of both kinds within a
            // row.
            if (percent(random) < 20)
                transparent = !transparent;
            views.colour.RowFromTop(y)[x] = static_cast<uint8_t>(byte(random));
            views.depth.RowFromTop(y)[x] =
                emptyRow || transparent ? kTransparentDepth : static_cast<uint8_t>(byte(random));
        }
    }
    return views;
}

void ExpectDecodesTo(const DecodedSprite2Frame& decoded, const Views& views)
{
    ASSERT_EQ(decoded.width, views.colour.width);
    ASSERT_EQ(decoded.height, views.colour.height);
    EXPECT_EQ(decoded.flags, kSprite2FrameFlags);
    EXPECT_EQ(decoded.transparentColour, views.colour.RowFromTop(0)[0]);
    for (int y = 0; y < decoded.height; ++y) {
        for (int x = 0; x < decoded.width; ++x) {
            size_t at = size_t(y) * decoded.width + x;
            uint8_t depth = views.depth.RowFromTop(y)[x];
            ASSERT_EQ(decoded.depth[at], depth) << x << "," << y;
            // Transparent pixels are not stored, so they come back in the header's transparent
            // colour, not their original one.
            ASSERT_EQ(decoded.colour[at],
                      depth == kTransparentDepth ? decoded.transparentColour : views.colour.RowFromTop(y)[x])
                << x << "," << y;
        }
    }
}

}  // namespace

TEST(DecodeSprite2Frame, GivesBackWhatWasEncoded)
{
    // A fixed seed keeps the 200 random frames, from 1 to 70 pixels a side, the same on every run.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> side(1, 70);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        Views views = RandomViews(random, side(random), side(random));
        Bytes frame = Encode(views);
        ASSERT_FALSE(frame.empty());
        auto decoded = DecodeSprite2Frame(frame);
        ASSERT_TRUE(decoded);
        ExpectDecodesTo(*decoded, views);
    }
}

TEST(DecodeSprite2Frame, EveryShortenedFrameIsRefused)
{
    std::mt19937 random(8);
    Views views = RandomViews(random, 12, 9);
    Bytes frame = Encode(views);
    // Every prefix is tried, from zero bytes up to one byte short, so no truncation point may
    // decode.
    for (size_t size = 0; size < frame.size(); ++size) {
        SCOPED_TRACE(size);
        Bytes cut(frame.begin(), frame.begin() + size);
        EXPECT_FALSE(DecodeSprite2Frame(cut));
    }
}

TEST(DecodeSprite2Frame, RefusesMalformedStreams)
{
    struct Case {
        const char* name;
        Bytes frame;
    } cases[] = {
        {"short header", {1, 0, 1, 0, 3, 0}},
        {"no end word", Frame(Header(1, 1, 0), Expect().Row(2))},
        {"row count below a word", Frame(Header(1, 1, 0), Expect().Row(0).End())},
        {"row past the end", Frame(Header(1, 1, 0), Expect().Row(10).End())},
        {"pixels past their row", Frame(Header(2, 1, 0), Expect().Row(6).Opaque(2).Pixels("ab").End())},
        {"pixel right of the width", Frame(Header(1, 1, 0), Expect().Row(8).Opaque(2).Pixels("ab").End())},
        {"pixel below the height", Frame(Header(1, 1, 0), Expect().Skip(1).Row(6).Opaque(1).Pixels("a").End())},
        {"pixels outside a row", Frame(Header(1, 1, 0), Expect().Opaque(1).Pixels("a").End())},
        {"end inside a row", Frame(Header(1, 1, 0), Expect().Row(4).End().End())},
        {"odd byte left in a row", Frame(Header(1, 1, 0), Expect().Row(3).Word(0, 0).End())},
        {"pixels beyond any view", Frame(Header(0xFFFF, 0xFFFF, 0), Expect().End())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeSprite2Frame(c.frame));
    }
}

TEST(DecodeSprite2Frame, StepsOverRunsTheEncoderNeverWrites)
{
    // Three one-byte pixels (padded to four bytes), a word without data, then one opaque
    // pixel at x = 3.
    Expect stream;
    // The row length sums each part of the row: its word, the one-byte word, four data bytes, the
    // no-data word, the opaque word and one pixel.
    stream.Row(2 + 2 + 4 + 2 + 2 + 2).Word(kSprite2OneByte, 3);
    stream.bytes.insert(stream.bytes.end(), {9, 9, 9, 0xB0});
    stream.Word(kSprite2NoData, 0).Opaque(1).Pixels("z").End();
    auto decoded = DecodeSprite2Frame(Frame(Header(4, 1, 5), stream));
    ASSERT_TRUE(decoded);
    // The stepped-over pixels stay at depth 255 with the header's colour 5.
    EXPECT_EQ(decoded->depth, (Bytes{255, 255, 255, kPaintedDepth}));
    EXPECT_EQ(decoded->colour, (Bytes{5, 5, 5, 'z'}));
}

TEST(Sprite2Payload, HeaderTableFillAndFrames)
{
    std::mt19937 random(12);
    std::vector<Bytes> frames;
    std::vector<Views> views;
    for (int k = 0; k < 12; ++k) {
        if (k == 9) {
            // Frame 9 is an empty frame; it decodes to 0 by 0.
            frames.push_back(EmptySprite2Frame());  // a view without bitmaps
            views.push_back({});
            continue;
        }
        views.push_back(RandomViews(random, 20 - k, 30 - 2 * k));
        frames.push_back(Encode(views.back()));
    }
    Bytes payload = BuildSprite2Payload(4321, frames);

    // The payload opens with version 1000, the frame count 12 and the palette id 4321, each as a
    // 32-bit little-endian word.
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 12), (Bytes{0xE8, 0x03, 0, 0, 12, 0, 0, 0, 0xE1, 0x10, 0, 0}));
    // The table ends at 12 + 12 × 4 = 60, and bytes up to offset 576, where the first frame
    // starts, are filled with 0xA3.
    for (size_t i = 60; i < 576; ++i)
        ASSERT_EQ(payload[i], 0xA3) << i;

    auto header = ReadSprite2Header(payload);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->version, 1000u);
    EXPECT_EQ(header->paletteId, 4321u);
    ASSERT_EQ(header->frameOffsets.size(), 12u);
    uint32_t expectedOffset = 576;
    for (uint32_t k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(header->frameOffsets[k], expectedOffset);
        // Frames are laid back to back in order, so each offset is the previous one plus the
        // previous frame's size, and the last one ends the payload.
        expectedOffset += static_cast<uint32_t>(frames[k].size());
        auto bytes = Sprite2FrameBytes(payload, *header, k);
        ASSERT_TRUE(bytes);
        auto decoded = DecodeSprite2Frame(*bytes);
        ASSERT_TRUE(decoded);
        if (k == 9) {
            EXPECT_EQ(decoded->width, 0);
            EXPECT_EQ(decoded->height, 0);
        } else {
            ExpectDecodesTo(*decoded, views[k]);
        }
    }
    EXPECT_EQ(expectedOffset, payload.size());
}

TEST(Sprite2Payload, RefusesTablesBeyondThePayload)
{
    Bytes payload = {0xE8, 0x03, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 16, 0, 0, 0};
    // A count of 2 needs a 20-byte table, but the payload has only 16 bytes.
    EXPECT_FALSE(ReadSprite2Header(payload));
    payload[4] = 1;
    auto header = ReadSprite2Header(payload);
    ASSERT_TRUE(header);
    EXPECT_TRUE(Sprite2FrameBytes(payload, *header, 0));  // an offset at the very end: empty frame bytes
    EXPECT_FALSE(Sprite2FrameBytes(payload, *header, 1));
    payload[12] = 17;
    // An offset of 17 is past the 16-byte payload, so the frame's bytes are refused.
    EXPECT_FALSE(Sprite2FrameBytes(payload, *ReadSprite2Header(payload), 0));
}

namespace {

void PutU32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A payload of `count` frame offsets that all point at `frame`, placed after the table.
Bytes SharedFramePayload(uint32_t count, const Bytes& frame)
{
    // The header and table are followed by the frame. Word 8, the palette id, is 5, and every
    // table entry points at the table's end.
    Bytes payload(12 + 4 * size_t(count), 0);
    PutU32(payload, 0, kSprite2Version);
    PutU32(payload, 4, count);
    PutU32(payload, 8, 5);
    for (uint32_t k = 0; k < count; ++k)
        PutU32(payload, 12 + 4 * size_t(k), static_cast<uint32_t>(payload.size()));
    payload.insert(payload.end(), frame.begin(), frame.end());
    return payload;
}

// A frame that states `width` by `height` and holds one transparent row: a few bytes that
// would decode to as many pixels as its header claims.
Bytes StatedFrame(uint16_t width, uint16_t height)
{
    // The header states the size, but the stream holds only one empty row and an end word, so only
    // the decoder's size checks stop it.
    Bytes frame(kSprite2FrameHeaderSize, 0);
    frame[0] = static_cast<uint8_t>(width), frame[1] = static_cast<uint8_t>(width >> 8);
    frame[2] = static_cast<uint8_t>(height), frame[3] = static_cast<uint8_t>(height >> 8);
    frame[4] = 3;
    Expect stream;
    stream.Word(kSprite2RowStart, 2).Word(kSprite2End, 0);
    frame.insert(frame.end(), stream.bytes.begin(), stream.bytes.end());
    return frame;
}

}  // namespace

TEST(DecodeSprite2, FramesThatShareTheirBytesAreDecodedOnce)
{
    const Bytes frame = Encode(FromRows({"ab.", ".cd"}));
    // 4000 offsets name one byte range, so it must be decoded only once and then reached through
    // any frame index.
    const Bytes payload = SharedFramePayload(4000, frame);
    auto sprite = DecodeSprite2(payload);
    ASSERT_TRUE(sprite) << sprite.Reason();
    ASSERT_EQ(sprite->FrameCount(), 4000u);
    EXPECT_EQ(sprite->distinct.size(), 1u);
    EXPECT_EQ(sprite->MalformedCount(), 0u);
    EXPECT_EQ(sprite->FirstSharing(3999), 0u);
    ExpectDecodesTo(*sprite->Frame(3999), FromRows({"ab.", ".cd"}));
}

TEST(DecodeSprite2, AgreesWithTheFrameDecoderOnAPainting)
{
    std::mt19937 random(3);
    std::vector<Bytes> frames;
    for (int k = 0; k < 12; ++k)
        frames.push_back(k == 5 ? EmptySprite2Frame() : Encode(RandomViews(random, 10 + k, 9)));
    Bytes payload = BuildSprite2Payload(9, frames);
    // 1 << 30 lies far past the payload, so frame 7 alone fails. The sprite is still read, with
    // one malformed frame and a null Frame(7).
    PutU32(payload, 12 + 4 * 7, 1u << 30);  // frame 7 points outside the payload
    auto sprite = DecodeSprite2(payload);
    ASSERT_TRUE(sprite) << sprite.Reason();
    auto header = ReadSprite2Header(payload);
    for (uint32_t k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        auto bytes = Sprite2FrameBytes(payload, *header, k);
        auto alone = bytes ? DecodeSprite2Frame(*bytes) : std::nullopt;
        const DecodedSprite2Frame* shared = sprite->Frame(k);
        ASSERT_EQ(alone.has_value(), shared != nullptr);
        if (alone) {
            EXPECT_EQ(alone->colour, shared->colour);
            EXPECT_EQ(alone->depth, shared->depth);
        }
    }
    EXPECT_EQ(sprite->MalformedCount(), 1u);
}

TEST(DecodeSprite2, RefusesWhatTheFileCannotHoldBeforeDecoding)
{
    Bytes countPastFile = SharedFramePayload(2, StatedFrame(4, 4));
    // A count of 1000 needs a table of 12 + 4000 bytes, far more than this payload holds.
    PutU32(countPastFile, 4, 1000);
    // Distinct frames, each stating the most one frame may have: together far too many.
    std::vector<Bytes> large(12, StatedFrame(1024, 1024));
    // Twelve frames of 1024 × 1024 state 12,582,912 pixels together, which exceeds the limit on
    // all frames together.
    Bytes tooManyPixels = BuildSprite2Payload(1, large);
    struct Case {
        const char* name;
        Bytes payload;
        const char* reason;
    } cases[] = {
        {"shorter than the header", {0xE8, 0x03, 0, 0, 1, 0}, "shorter than its header"},
        {"a frame count past the file", countPastFile, "do not fit in its payload"},
        {"more frames than are read", SharedFramePayload(kMaxSprite2Frames + 1, StatedFrame(4, 4)), "at most 4096"},
        {"frames stating too many pixels together", tooManyPixels, "pixels; at most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = DecodeSprite2(c.payload);
        ASSERT_FALSE(sprite);
        EXPECT_NE(sprite.Reason().find(c.reason), std::string::npos) << sprite.Reason();
    }
}

TEST(DecodeSprite2, AFrameStatingAHugeSizeIsMalformedNotAllocated)
{
    // One frame too large is counted as malformed, three times here because three offsets share
    // it. The payload as a whole is still accepted.
    auto sprite = DecodeSprite2(SharedFramePayload(3, StatedFrame(65535, 65535)));
    ASSERT_TRUE(sprite) << sprite.Reason();
    EXPECT_EQ(sprite->MalformedCount(), 3u);
    EXPECT_FALSE(sprite->Frame(0));
}

TEST(DecodeSprite2, TighterLimitsAreKeptAlike)
{
    const Bytes frame = StatedFrame(8, 8);
    // Read from these checks: at most 4 frames, 32 pixels per frame and 100 pixels in all.
    const Sprite2Limits limits{4, 32, 100};
    EXPECT_TRUE(DecodeSprite2(SharedFramePayload(4, frame), limits));
    // Exceeding the frame count refuses the whole sprite, while an oversized single frame is only
    // malformed.
    EXPECT_EQ(DecodeSprite2(SharedFramePayload(5, frame), limits).Reason(), "the sprite claims 5 frames; at most 4 are read");
    auto tooLarge = DecodeSprite2(SharedFramePayload(1, frame), limits);  // 64 pixels, one frame may have 32
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->MalformedCount(), 1u);
    std::vector<Bytes> frames(4, StatedFrame(5, 6));  // 4 × 30 pixels together
    EXPECT_FALSE(DecodeSprite2(BuildSprite2Payload(1, frames), limits));
}
