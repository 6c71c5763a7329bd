/*
 * Tests sound::ParseWave and sound::ReadWaveFormat on RIFF WAVE images built byte by byte. Put32
 * writes little-endian words, Chunk frames a body with its id, its size and an optional pad byte,
 * and Riff wraps the chunks under a form id and a size that a case may set wrong on purpose. The
 * cases cover chunk order, format lengths, padding, truncation and bad headers, and show that
 * ParseWave stops reading once it has all the outputs it was asked for. The last test runs the
 * parser over the program's own sound resources.
 */
#include "sound/WaveImage.h"

#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first: 0x12345678 is written as 78 56 34 12.
void Put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// With pad false an odd body is left unpadded, so the next chunk starts one byte early.
Bytes Chunk(const char* id, Bytes body, bool pad = true)
{
    Bytes b(id, id + 4);
    Put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (pad && body.size() % 2)
        b.push_back(0);
    return b;
}

// "RIFF", size, "WAVE", then the chunks; the RIFF size counts from "WAVE" unless given.
Bytes Riff(std::vector<Bytes> chunks, int64_t riffSize = -1, const char* form = "WAVE")
{
    Bytes body(form, form + 4);
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b = {'R', 'I', 'F', 'F'};
    // The default size counts everything after the size field: the 4-byte form id plus all chunks.
    Put32(b, riffSize < 0 ? uint32_t(body.size()) : uint32_t(riffSize));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// PCM, mono, 22,050 per second, 16 bits: the first `size` bytes of a full "fmt " body.
Bytes Format(size_t size = 16)
{
    // Format tag 1, 1 channel, 0x5622 = 22050 per second, 0xAC44 = 44100 bytes per second, block
    // alignment 2, 16 bits. resize cuts the body short, or pads it with zeros.
    Bytes f = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0};
    f.resize(size, 0);
    return f;
}

const Bytes kSamples = {1, 2, 3, 4, 5, 6};

// formatSize and samples are compared only when ok is true.
struct Case {
    const char* name;
    Bytes image;
    bool ok;
    size_t formatSize = 0;
    Bytes samples = {};
};

TEST(ParseWaveTest, FindsTheFormatAndTheSamples)
{
    Bytes truncated = Riff({Chunk("fmt ", Format()), Chunk("data", kSamples)});
    // Drops the last sample byte, so the data chunk claims one more byte than the image holds.
    truncated.resize(truncated.size() - 1);
    Bytes headerCut = Riff({Chunk("fmt ", Format())});
    // Four more bytes are appended and filled with "data", leaving a chunk id with no room for its
    // size.
    headerCut.resize(headerCut.size() + 4);  // "data" id and nothing more
    std::copy_n("data", 4, headerCut.end() - 4);

    // The RIFF size 4 + 24 covers "WAVE" and the fmt chunk (8-byte header plus 16-byte body) but
    // not the data chunk after it.
    const Case cases[] = {
        {"plain", Riff({Chunk("fmt ", Format()), Chunk("data", kSamples)}), true, 16, kSamples},
        {"data before format", Riff({Chunk("data", kSamples), Chunk("fmt ", Format())}), true, 16, kSamples},
        {"shortest format", Riff({Chunk("fmt ", Format(14)), Chunk("data", kSamples)}), true, 14, kSamples},
        {"format of 13 bytes", Riff({Chunk("fmt ", Format(13)), Chunk("data", kSamples)}), false},
        {"odd chunk is padded", Riff({Chunk("LIST", {7, 7, 7}), Chunk("fmt ", Format()), Chunk("data", kSamples)}),
         true, 16, kSamples},
        {"odd chunk without its pad",
         Riff({Chunk("LIST", {7, 7, 7}, false), Chunk("fmt ", Format()), Chunk("data", kSamples)}), false},
        {"odd data is ok", Riff({Chunk("fmt ", Format()), Chunk("data", {9, 8, 7})}), true, 16, {9, 8, 7}},
        {"second format ignored", Riff({Chunk("fmt ", Format()), Chunk("fmt ", Format(4)), Chunk("data", kSamples)}),
         true, 16, kSamples},
        {"data runs past the end", truncated, false},
        {"chunk header past the end", headerCut, false},
        {"no data", Riff({Chunk("fmt ", Format())}), false},
        {"RIFF size ends before data", Riff({Chunk("fmt ", Format()), Chunk("data", kSamples)}, 4 + 24), false},
        {"RIFF size below 4", Riff({Chunk("fmt ", Format()), Chunk("data", kSamples)}, 0), false},
        {"not WAVE", Riff({Chunk("fmt ", Format()), Chunk("data", kSamples)}, -1, "AVI "), false},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false},
        {"shorter than a header", Bytes{'R', 'I', 'F', 'F', 4, 0}, false},
        {"empty", Bytes{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs start non-empty, and size starts at 77, so a failed parse is shown to clear
        // samples rather than leave the old span.
        std::span<const uint8_t> format{c.image.data(), 1};  // cleared first
        std::span<const uint8_t> samples{c.image.data(), 1};
        uint32_t size = 77;
        EXPECT_EQ(sound::ParseWave(c.image, &format, &samples, &size), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(samples.empty());
            continue;
        }
        EXPECT_EQ(format.size(), c.formatSize);
        EXPECT_EQ(Bytes(samples.begin(), samples.end()), c.samples);
        // The reported size is the data chunk's byte count: 6 for kSamples, 3 for the odd data.
        EXPECT_EQ(size, c.samples.size());
    }
}

TEST(ParseWaveTest, AskedForLessItStopsEarlier)
{
    // Without a wanted format, a short "fmt " chunk does not matter.
    const Bytes shortFormat = Riff({Chunk("fmt ", Format(6)), Chunk("data", kSamples)});
    uint32_t size = 0;
    // With no format or samples wanted, a 6-byte fmt chunk is accepted and only the data size is
    // reported.
    EXPECT_TRUE(sound::ParseWave(shortFormat, nullptr, nullptr, &size));
    EXPECT_EQ(size, kSamples.size());

    // Only the format wanted: whatever follows it is never read.
    Bytes cut = Riff({Chunk("fmt ", Format()), Chunk("data", kSamples)});
    // Cutting 3 bytes leaves the data chunk overrunning the image, which matters only when
    // something after the format is wanted.
    cut.resize(cut.size() - 3);
    std::span<const uint8_t> format;
    EXPECT_TRUE(sound::ParseWave(cut, &format, nullptr, nullptr));
    EXPECT_FALSE(sound::ParseWave(cut, nullptr, nullptr, nullptr)) << "nothing wanted is never found";
}

TEST(ParseWaveTest, ReadsTheFormatFields)
{
    auto full = sound::ReadWaveFormat(Format());
    ASSERT_TRUE(full);
    EXPECT_EQ(full->formatTag, 1);
    EXPECT_EQ(full->channels, 1);
    EXPECT_EQ(full->samplesPerSecond, 22050u);
    EXPECT_EQ(full->averageBytesPerSecond, 44100u);
    EXPECT_EQ(full->blockAlign, 2);
    EXPECT_EQ(full->bitsPerSample, 16);

    auto oldest = sound::ReadWaveFormat(Format(14));
    ASSERT_TRUE(oldest);
    // The 14-byte format has no bits field; block alignment 2 for 1 channel gives 2 × 8 = 16.
    EXPECT_EQ(oldest->bitsPerSample, 16) << "from the block alignment";
    EXPECT_FALSE(sound::ReadWaveFormat(Format(13)));
}

TEST(ParseWaveTest, TheProgramsSoundsKeepTheirFormats)
{
    const struct {
        const char* name;
        uint32_t dataBytes;
    } sounds[] = {{"CLICK", 2360}, {"FINISHED", 297526}, {"NIMOS", 286804}};
    for (const auto& s : sounds) {
        SCOPED_TRACE(s.name);
        const auto bytes = platform::ResourceBytes(std::string(s.name));
        ASSERT_TRUE(bytes);
        // The span points into the QByteArray held in bytes, which stays alive for the rest of the
        // loop body.
        const std::span image(reinterpret_cast<const uint8_t*>(bytes->constData()), size_t(bytes->size()));
        std::span<const uint8_t> format;
        uint32_t size = 0;
        ASSERT_TRUE(sound::ParseWave(image, &format, nullptr, &size));
        EXPECT_EQ(size, s.dataBytes);
        const auto fields = sound::ReadWaveFormat(format);
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->formatTag, 1);
        EXPECT_EQ(fields->channels, 1);
        EXPECT_EQ(fields->samplesPerSecond, 22050u);
        EXPECT_EQ(fields->bitsPerSample, 16);
    }
}

}  // namespace
