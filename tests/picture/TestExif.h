#pragma once

// JPEGs with an EXIF block written into them by hand: an APP1 segment right after the
// start-of-image marker.

#include <cstdint>
#include <string>
#include <vector>

namespace testexif {

// "Exif\0\0" and a TIFF structure whose first directory holds one orientation entry.
inline std::vector<uint8_t> OrientationBlock(int orientation, bool bigEndian)
{
    auto u16 = [bigEndian](std::vector<uint8_t>& b, unsigned v) {
        if (bigEndian)
            b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
        else
            b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
    };
    auto u32 = [&](std::vector<uint8_t>& b, unsigned v) {
        if (bigEndian) {
            u16(b, v >> 16);
            u16(b, v & 0xFFFF);
        } else {
            u16(b, v & 0xFFFF);
            u16(b, v >> 16);
        }
    };
    std::vector<uint8_t> b = {'E', 'x', 'i', 'f', 0, 0};
    b.insert(b.end(), bigEndian ? std::initializer_list<uint8_t>{'M', 'M'} : std::initializer_list<uint8_t>{'I', 'I'});
    u16(b, 42);
    u32(b, 8);       // first directory right after the header
    u16(b, 1);       // one entry
    u16(b, 0x0112);  // orientation
    u16(b, 3);       // SHORT
    u32(b, 1);       // one value
    u16(b, unsigned(orientation));
    u16(b, 0);  // the value field's unused half
    u32(b, 0);  // no next directory
    return b;
}

// `jpeg` with `block` as an APP1 segment after its first marker.
inline std::vector<uint8_t> WithApp1(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& block)
{
    const size_t length = block.size() + 2;
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)});
    out.insert(out.end(), block.begin(), block.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

}  // namespace testexif
