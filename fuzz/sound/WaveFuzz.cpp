// The WAVE reader on arbitrary bytes, with every combination of wanted outputs.
#include "sound/WaveImage.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> image(data, size);
    std::span<const uint8_t> format;
    std::span<const uint8_t> samples;
    uint32_t length = 0;
    for (int wanted = 0; wanted < 8; ++wanted) {
        const bool ok = sound::ParseWave(image, wanted & 1 ? &format : nullptr, wanted & 2 ? &samples : nullptr,
                                         wanted & 4 ? &length : nullptr);
        if (!ok)
            continue;
        // What it hands out must lie inside the image.
        for (auto part : {format, samples})
            if (!part.empty() && (part.data() < data || part.data() + part.size() > data + size))
                std::abort();
        if ((wanted & 1) && format.size() < 14)
            std::abort();
        if ((wanted & 6) == 6 && samples.size() != length)
            std::abort();
        if (wanted & 1)
            (void)sound::ReadWaveFormat(format);
    }
    return 0;
}
