/*
 * Test inputs for the picture code are built here. Gradient fills a Pixels buffer whose colours
 * vary with position, Encode compresses that buffer with TurboJPEG, and WriteFile and ReadFile
 * move whole byte vectors to and from disk. Pixels is the shared form between them: four bytes a
 * pixel, rows stored top first with no padding.
 */
#pragma once

// Small helpers shared by the picture tests, the benchmark and the fuzz target: JPEGs
// made on the spot with TurboJPEG's encoder, and a gradient picture to feed it.

#include <turbojpeg.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testjpeg {

// Blue, green, red, unused per pixel, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgrx;

    // The offset is (y x width + x) x 4 + channel, with no bounds check.
    uint8_t At(int x, int y, int channel) const { return bgrx[(size_t(y) * width + x) * 4 + channel]; }
};

inline Pixels Gradient(int width, int height)
{
    Pixels p{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* px = &p.bgrx[(size_t(y) * width + x) * 4];
            // Blue runs from 0 to 255 across the width, so for width 48 column 47 gets 255. A
            // width of 1 divides by 1 instead of 0.
            px[0] = uint8_t(x * 255 / (width > 1 ? width - 1 : 1));
            px[1] = uint8_t(y * 255 / (height > 1 ? height - 1 : 1));
            // Red is 128 plus a quarter of x - y, and it wraps through the byte cast once that
            // leaves 0 to 255.
            px[2] = uint8_t(128 + (x - y) / 4);
            px[3] = 0;
        }
    return p;
}

inline std::vector<uint8_t> Encode(const Pixels& p, int quality = 95, int subsampling = TJSAMP_444, int flags = 0)
{
    tjhandle encoder = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    int rc = tjCompress2(encoder, p.bgrx.data(), p.width, p.width * 4, p.height, TJPF_BGRX, &out, &size, subsampling,
                         quality, flags);
    std::vector<uint8_t> bytes;
    // A failed compression gives an empty vector.
    if (rc == 0)
        bytes.assign(out, out + size);
    tjFree(out);
    tjDestroy(encoder);
    return bytes;
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // An empty vector writes nothing and still succeeds. A failing close also makes the result
    // false.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

inline std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened reads back as empty, the same as an empty file.
    if (!f)
        return bytes;
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

}  // namespace testjpeg
