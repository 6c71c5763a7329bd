/*
 * Inputs for the bounded-decoding tests are made here. JpegClaiming rewrites the frame size of a
 * small TurboJPEG image. BmpHeaders lays out bitmap headers with the little-endian writers Put16
 * and Put32, and RleBmpEndingAtOnce and PlainBmp append pixel data after them. WritePng and
 * WriteTiff write files through libpng and libtiff, taking their rows from callbacks such as
 * Pattern. The file writers report failure by returning false.
 */
#pragma once

// Pictures made on the spot for the tests and benchmarks of bounded decoding: small JPEGs
// whose headers claim huge sizes, bitmaps written by hand, PNGs and TIFFs of a pattern
// written through libpng and libtiff.

#include "TestJpeg.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace testpictures {

inline bool Write(const std::string& path, const std::vector<uint8_t>& bytes) { return testjpeg::WriteFile(path, bytes); }

// A small JPEG whose frame header claims `width` × `height`: its scans hold the small
// picture's data only.
inline std::vector<uint8_t> JpegClaiming(int width, int height, int subsampling, int flags)
{
    std::vector<uint8_t> bytes = testjpeg::Encode(testjpeg::Gradient(48, 48), 90, subsampling, flags);
    // This finds the first baseline (C0) or progressive (C2) frame marker. The bound at + 9 < size
    // keeps the patched bytes at + 5 to at + 8 inside the buffer.
    for (size_t at = 2; at + 9 < bytes.size(); ++at)
        if (bytes[at] == 0xFF && (bytes[at + 1] == 0xC0 || bytes[at + 1] == 0xC2)) {
            // In a frame header the height and then the width follow the marker, two length bytes
            // and one precision byte, each as a big-endian 16-bit value. Sizes above 65535 keep
            // only their low 16 bits, and with no matching marker the bytes come back unchanged.
            bytes[at + 5] = uint8_t(height >> 8), bytes[at + 6] = uint8_t(height);
            bytes[at + 7] = uint8_t(width >> 8), bytes[at + 8] = uint8_t(width);
            break;
        }
    return bytes;
}

inline void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    // The value is written low byte first, the order bitmap header fields use.
    b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}

inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A bitmap's two headers and a palette of `colours` grey entries.
inline std::vector<uint8_t> BmpHeaders(int width, int height, int bits, uint32_t compression, int colours)
{
    // The first 54 bytes cover the 14-byte file header and the 40-byte info header. The palette
    // follows them, and the pixel data starts right after the palette.
    const uint32_t offset = 54 + uint32_t(colours) * 4;
    std::vector<uint8_t> b(offset, 0);
    b[0] = 'B', b[1] = 'M';
    Put32(b, 10, offset);
    // The fields filled are the pixel offset at 10, the info header size at 14, width, height, one
    // plane, bits, compression at 30 and colours used at 46. Every other header byte stays zero.
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(width));
    Put32(b, 22, uint32_t(height));
    Put16(b, 26, 1);
    Put16(b, 28, uint16_t(bits));
    Put32(b, 30, compression);
    Put32(b, 46, uint32_t(colours));
    for (int i = 0; i < colours; ++i)
        b[54 + size_t(i) * 4] = b[55 + size_t(i) * 4] = b[56 + size_t(i) * 4] = uint8_t(255 - i);
    return b;
}

// Run-length 8-bit rows: one run of colour 3 on the bottom row, then the picture's end.
inline std::vector<uint8_t> RleBmpEndingAtOnce(int width, int height)
{
    // Compression 1 with 8 bits is run-length coding. The pair 200, 3 is a run of 200 pixels of
    // index 3, and 0, 1 ends the picture, so the file stays a few bytes long whatever size its
    // headers claim.
    std::vector<uint8_t> b = BmpHeaders(width, height, 8, 1, 16);
    for (uint8_t code : {uint8_t(200), uint8_t(3), uint8_t(0), uint8_t(1)})
        b.push_back(code);
    return b;
}

// Plain 24-bit rows of a pattern, bottom row first.
inline std::vector<uint8_t> PlainBmp(int width, int height)
{
    std::vector<uint8_t> b = BmpHeaders(width, height, 24, 0, 0);
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets 16.
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    b.resize(b.size() + stride * size_t(height));
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            // With no palette the pixels start at byte 54, three bytes each.
            uint8_t* px = b.data() + 54 + size_t(row) * stride + size_t(x) * 3;
            px[0] = uint8_t(x * 7), px[1] = uint8_t(row * 3), px[2] = uint8_t((x + row) / 5);
        }
    return b;
}

// A PNG of `rows(y, row)` samples, `channels` a pixel, 8 or 16 bits deep.
inline bool WritePng(const std::string& path, int width, int height, int depth, int colourType, bool interlaced,
              const std::function<void(int y, std::vector<uint8_t>& row)>& rows, int level = 1)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. The cleanup below therefore runs for any failure
    // raised after this point.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette pictures get four colours, each with its own transparency entry.
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {250, 250, 0}};
        png_byte alphas[4] = {255, 128, 0, 255};
        png_set_PLTE(png, info, palette, 4);
        png_set_tRNS(png, info, alphas, 4, nullptr);
    }
    png_write_info(png, info);
    // This returns the number of passes, and every pass sends every row again. The rows callback
    // must therefore give the same data for a given y on each call.
    const int passes = png_set_interlace_handling(png);
    // libpng sizes the row buffer from the width, depth and colour type, and rows must fill all of
    // it.
    std::vector<uint8_t> row(png_get_rowbytes(png, info));
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) {
            rows(y, row);
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// 8-bit samples of a pattern that changes in every pixel.
inline void Pattern(int y, std::vector<uint8_t>& row)
{
    // Each byte mixes its index with the row number, so neighbouring samples and neighbouring rows
    // differ.
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = uint8_t(i * 13 + size_t(y) * (7 + i % 5));
}

// An RGB TIFF of the pattern, deflated, `stripRows` rows a strip (or tiles of 64 when 0).
inline bool WriteTiff(const std::string& path, int width, int height, int stripRows, int orientation = 1)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, 1);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(orientation));
    std::vector<uint8_t> row(size_t(width) * 3);
    bool ok = true;
    // Strips are written one scanline at a time, and ok stops the loop at the first failed write.
    if (stripRows > 0) {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(stripRows));
        for (int y = 0; y < height && ok; ++y) {
            Pattern(y, row);
            ok = TIFFWriteScanline(tiff, row.data(), uint32_t(y)) == 1;
        }
    } else {
        constexpr uint32_t kTile = 64;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTile);
        // A band holds 64 full-width rows. Rows past the picture's height are filled from the
        // pattern too.
        std::vector<uint8_t> band(size_t(width) * 3 * kTile), tile(kTile * kTile * 3);
        for (uint32_t ty = 0; ty < uint32_t(height) && ok; ty += kTile) {
            for (uint32_t y = 0; y < kTile; ++y) {
                Pattern(int(ty + y), row);
                std::copy(row.begin(), row.end(), band.begin() + std::ptrdiff_t(y * row.size()));
            }
            for (uint32_t tx = 0; tx < uint32_t(width) && ok; tx += kTile) {
                // The last column of tiles may be narrower. The tile is zeroed first, so its
                // unused right part stays 0.
                const uint32_t across = std::min(kTile, uint32_t(width) - tx);
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t y = 0; y < kTile; ++y)
                    std::memcpy(&tile[y * kTile * 3], &band[y * row.size() + tx * 3], across * 3);
                // TIFFWriteTile returns the byte count written, or -1 on error.
                ok = TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0) > 0;
            }
        }
    }
    // The file is closed in every case, but only the write results decide what is returned.
    TIFFClose(tiff);
    return ok;
}

}  // namespace testpictures
