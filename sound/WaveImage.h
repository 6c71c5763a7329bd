#pragma once

#include <cstdint>
#include <optional>
#include <span>

// RIFF/WAVE images as the program carries its sounds: a "fmt " chunk and a "data" chunk.

namespace sound {

// Finds the format and the sample data of an in-memory RIFF/WAVE image. Each output may be
// null when it is not wanted; the wanted ones are cleared first. The spans point into
// `image`. Fails on a missing RIFF or WAVE mark, a "fmt " chunk shorter than 14 bytes, a
// wanted chunk whose body runs past the image, or an image that ends before what is wanted.
[[nodiscard]] bool ParseWave(std::span<const std::uint8_t> image, std::span<const std::uint8_t>* format,
                             std::span<const std::uint8_t>* samples, std::uint32_t* size);

struct WaveFormat {
    std::uint16_t formatTag = 0;  // 1 = PCM
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

// The fields of a "fmt " chunk body. A 14-byte body (the oldest layout) has no sample width;
// for PCM it follows from the block alignment.
std::optional<WaveFormat> ReadWaveFormat(std::span<const std::uint8_t> chunk);

}  // namespace sound
