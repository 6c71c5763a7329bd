#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The pixel buffers the export's algorithms work on. Sizes are checked by IsValid before
// any algorithm walks a buffer.

namespace exporter {

// 16-bit values in memory order: row r starts at value r × stride.
struct Image16View {
    std::span<const uint16_t> values;
    int width = 0;
    int height = 0;
    size_t stride = 0;  // in values

    bool IsValid() const
    {
        if (width < 0 || height < 0 || stride < static_cast<size_t>(width))
            return false;
        if (width == 0 || height == 0)
            return true;
        return values.size() >= (static_cast<size_t>(height) - 1) * stride + static_cast<size_t>(width);
    }
    const uint16_t* Row(int row) const { return values.data() + static_cast<size_t>(row) * stride; }
};

// A 16-bit picture owning its values, rows contiguous.
struct Image16 {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> values;

    Image16() = default;
    Image16(int w, int h, uint16_t fill)
        : width(w)
        , height(h)
        , values(static_cast<size_t>(w) * static_cast<size_t>(h), fill)
    {
    }
    uint16_t* Row(int row) { return values.data() + static_cast<size_t>(row) * width; }
    const uint16_t* Row(int row) const { return values.data() + static_cast<size_t>(row) * width; }
    Image16View View() const { return {values, width, height, static_cast<size_t>(width)}; }
};

// An 8-bit device-independent bitmap as the export keeps its views and strips: bottom-up
// (memory row 0 is the picture's bottom row), each row padded to a multiple of 4 bytes.
struct Bitmap8View {
    std::span<const uint8_t> bits;
    int width = 0;
    int height = 0;
    size_t stride = 0;

    bool IsValid() const
    {
        if (width < 0 || height < 0 || stride < static_cast<size_t>(width))
            return false;
        return bits.size() >= static_cast<size_t>(height) * stride;
    }
    // Row y counted from the top of the picture.
    const uint8_t* RowFromTop(int y) const { return bits.data() + static_cast<size_t>(height - 1 - y) * stride; }
};

struct Bitmap8 {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits;

    Bitmap8() = default;
    Bitmap8(int w, int h, uint8_t fill)
        : width(w)
        , height(h)
        , bits(StrideFor(w) * static_cast<size_t>(h), fill)
    {
    }

    static size_t StrideFor(int w) { return (static_cast<size_t>(w) + 3) & ~static_cast<size_t>(3); }
    size_t Stride() const { return StrideFor(width); }
    // Memory row: row 0 is the bottom of the picture.
    uint8_t* Row(int row) { return bits.data() + static_cast<size_t>(row) * Stride(); }
    const uint8_t* Row(int row) const { return bits.data() + static_cast<size_t>(row) * Stride(); }
    uint8_t* RowFromTop(int y) { return Row(height - 1 - y); }
    const uint8_t* RowFromTop(int y) const { return Row(height - 1 - y); }
    Bitmap8View View() const { return {bits, width, height, Stride()}; }
};

}  // namespace exporter
