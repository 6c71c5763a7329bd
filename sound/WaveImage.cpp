/*
 * Reads RIFF/WAVE images in memory without copying. ParseWave checks the 12-byte header and walks
 * the chunks from offset 12 until it holds every wanted chunk, returning spans into the image;
 * ReadWaveFormat decodes a format chunk body into WaveFormat. Only the first "fmt " and the first
 * "data" chunk count; all other chunks are stepped over.
 */
#include "sound/WaveImage.h"

#include "foundation/ByteIO.h"
#include "foundation/TypeCode.h"

namespace sound {

namespace {

constexpr std::uint32_t kRiff = foundation::TypeCode("RIFF");
constexpr std::uint32_t kWave = foundation::TypeCode("WAVE");
constexpr std::uint32_t kFormatChunk = foundation::TypeCode("fmt ");
constexpr std::uint32_t kDataChunk = foundation::TypeCode("data");
// Five fields up to the block alignment: 2 + 2 + 4 + 4 + 2 = 14 bytes.
constexpr std::uint32_t kShortestFormat = 14;
// The first chunk follows "RIFF", the 4-byte size and "WAVE": 4 + 4 + 4 = 12.
constexpr std::uint64_t kFirstChunk = 12;

}  // namespace

bool ParseWave(std::span<const std::uint8_t> image, std::span<const std::uint8_t>* format,
               std::span<const std::uint8_t>* samples, std::uint32_t* size)
{
    if (format)
        *format = {};
    if (samples)
        *samples = {};
    if (size)
        *size = 0;

    foundation::ByteReader header(image);
    const auto riff = header.tag();
    const auto riffSize = header.u32le();
    const auto wave = header.tag();
    if (!riff.has_value() || !riffSize.has_value() || !wave.has_value() || *riff != kRiff || *wave != kWave)
        return false;

    const bool wantFormat = format != nullptr;
    const bool wantData = samples != nullptr || size != nullptr;
    bool haveFormat = false;
    bool haveData = false;

    // The RIFF size counts from the "WAVE" mark on; it may claim more than the image holds.
    const std::uint64_t end = kFirstChunk + *riffSize - 4;
    // With riffSize 36, end is 12 + 36 - 4 = 44: a 16-byte "fmt " chunk at 12 ends at 36, and an
    // empty "data" chunk header at 36 ends at 44.
    std::uint64_t position = kFirstChunk;
    while (position < end) {
        // A fresh reader per chunk seeks to the chunk's position; a position past the image makes
        // the seek fail and the whole parse return false.
        foundation::ByteReader chunk(image);
        if (!chunk.seek(position))
            return false;
        const auto id = chunk.tag();
        const auto chunkSize = chunk.u32le();
        if (!id.has_value() || !chunkSize.has_value())
            return false;
        const std::uint64_t body = position + 8;

        // A second "fmt " chunk, or one that is not wanted, falls through and is skipped like any
        // other chunk.
        if (*id == kFormatChunk && wantFormat && !haveFormat) {
            if (*chunkSize < kShortestFormat)
                return false;
            const auto bytes = chunk.bytes(*chunkSize);
            if (!bytes)
                return false;
            *format = *bytes;
            haveFormat = true;
            // Returns as soon as everything wanted is held, so chunks may come in either order and
            // anything after them is never read.
            if (!wantData || haveData)
                return true;
        } else if (*id == kDataChunk && wantData && !haveData) {
            const auto bytes = chunk.bytes(*chunkSize);
            if (!bytes)
                return false;
            if (samples)
                *samples = *bytes;
            if (size)
                *size = *chunkSize;
            haveData = true;
            if (!wantFormat || haveFormat)
                return true;
        }
        // Chunks of odd size are followed by one pad byte.
        position = body + *chunkSize + (*chunkSize & 1u);
    }
    // The claimed RIFF size ran out before every wanted chunk was found.
    return false;
}

std::optional<WaveFormat> ReadWaveFormat(std::span<const std::uint8_t> chunk)
{
    foundation::ByteReader reader(chunk);
    WaveFormat format;
    // Each read gives nullopt when it would pass the end of the chunk, which is how a short body
    // is caught.
    const auto tag = reader.u16le();
    const auto channels = reader.u16le();
    const auto rate = reader.u32le();
    const auto bytesPerSecond = reader.u32le();
    const auto blockAlign = reader.u16le();
    if (!tag.has_value() || !channels.has_value() || !rate.has_value() || !bytesPerSecond.has_value()
        || !blockAlign.has_value())
        return std::nullopt;
    format.formatTag = *tag;
    format.channels = *channels;
    format.samplesPerSecond = *rate;
    format.averageBytesPerSecond = *bytesPerSecond;
    format.blockAlign = *blockAlign;
    // Without a sample width the width is derived: block alignment 4 over 2 channels gives 4 / 2 *
    // 8 = 16 bits; with 0 channels it stays 0.
    if (const auto bits = reader.u16le())
        format.bitsPerSample = *bits;
    else if (format.channels != 0)
        format.bitsPerSample = static_cast<std::uint16_t>(format.blockAlign / format.channels * 8);
    return format;
}

}  // namespace sound
