#pragma once

#include "foundation/ByteSource.h"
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
};

// Walks the rows of a bitmap file into `sink`: bottom row first unless the header says
// top-down. The rows of a plain bitmap are all checked to be there before the first is
// given; they are read a few at a time, so the file is never held whole. Nothing when every
// row was given, else why not (the sink may have had some rows).
std::optional<BmpRefusal> DecodeBmpRows(const foundation::ByteSource& bytes, BmpRowSink& sink);

}  // namespace scene
