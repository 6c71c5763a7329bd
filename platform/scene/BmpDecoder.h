#pragma once

#include "platform/scene/Texture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Windows bitmap files read a row at a time, in the order they are stored, so a caller can
// make the picture smaller as it goes and never hold its full size.

namespace scene {

class BmpRowSink {
public:
    virtual ~BmpRowSink() = default;
    // The picture's size, once its headers are read; false refuses it (as too large).
    virtual bool Begin(int width, int rows) = 0;
    // Row y (0 is the top) as `width` pixels 0x00RRGGBB.
    virtual void Row(int y, const uint32_t* pixels) = 0;
    // Rows first to first + count - 1, all of one colour.
    virtual void PlainRows(int first, int count, uint32_t colour) = 0;
    // The file's bytes before `offset` are read and not needed again.
    virtual void Passed(size_t /*offset*/) { }
};

// Walks the rows of a bitmap file into `sink`: bottom row first unless the header says
// top-down. The rows of a plain bitmap are all checked to be there before the first is
// given. Nothing when every row was given, else why not (the sink may have had some rows).
std::optional<BmpRefusal> DecodeBmpRows(std::span<const uint8_t> bytes, BmpRowSink& sink);

}  // namespace scene
