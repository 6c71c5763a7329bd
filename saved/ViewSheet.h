#pragma once

#include "export/core/Sprite2.h"
#include "foundation/Refusable.h"
#include "iff/ResFile.h"
#include "saved/ObjectAccess.h"

#include <QImage>
#include <QRgb>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A painting's views as the game shows them: the sprite's frames drawn through the object's
// palette over a neutral wall with their depth as grey beside them, four directions to a row
// by three zooms. The command line's preview writes it; My Paintings shows it.

namespace saved {

// A sprite decoded, with the colours of the palette it names.
struct ObjectSprite {
    std::int16_t id = 0;
    exporter::DecodedSprite2 decoded;
    std::vector<Colour> palette;  // at most 256
    bool hasPalette = false;      // else every colour shows black

    // 0xffRRGGBB per index; black past the palette's end.
    std::array<QRgb, 256> Rgb() const;
};

// SPR2 `id`, or the first sprite of the file without one; refused with the reason when the
// file holds no such sprite or the decoder refuses it.
foundation::Refusable<ObjectSprite> ReadObjectSprite(iff::iResFile& file, std::optional<std::int16_t> id);

// The sheet with its labels (drawing text needs a Qt application of the Gui kind); refused
// with the reason when it would be too large to show.
foundation::Refusable<QImage> DrawViewSheet(const ObjectSprite& sprite);

// The sheet of the first sprite of the object file at `path`, opened only to read.
foundation::Refusable<QImage> PaintingViewSheet(const std::string& path);

}  // namespace saved
