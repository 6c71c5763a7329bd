#pragma once

#include "export/core/Sprite2.h"
#include "foundation/Refusable.h"
#include "iff/ResFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What listing and editing share: opening an object file in either layout, payloads copied
// out of it, the palette and the sprite shown.

namespace saved {

using exporter::kTypeSprite2;

enum class Access {
    Read,         // never changes the file
    Write,        // changed where it is, each write synced
    WorkingCopy,  // a copy to be put in place, which syncs it once: no sync before
};

// Why an object did not open: the library's error, and the words for the player.
struct OpenRefusal {
    std::int32_t error = 0;
    std::string text;
};
using OpenedObject = foundation::Refusable<std::unique_ptr<iff::iResFile>, OpenRefusal>;

// In the layout the file has (iff::OpenAnyLayout).
OpenedObject OpenObject(const std::string& path, Access access);

// The payload's bytes; the handle goes back to the file and is disposed.
std::vector<std::uint8_t> TakePayload(iff::iResFile& file, iff::Handle handle);
std::optional<std::vector<std::uint8_t>> ReadPayload(iff::iResFile& file, std::uint32_t type, std::int16_t id);

using Colour = std::array<std::uint8_t, 3>;
// The colours PALT `id` holds, at most 256; none without it.
std::optional<std::vector<Colour>> ReadPaletteColours(iff::iResFile& file, std::uint32_t id);

// The painting's own sprite, else the first the file has; none without any.
std::optional<std::int16_t> ShownSpriteId(iff::iResFile& file);

}  // namespace saved
