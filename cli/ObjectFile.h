#pragma once

#include "iff/ResFile.h"

#include <QRgb>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// What the commands that look into object files share: opening one in either layout,
// copying a payload out, and reading a palette.

namespace cli {

// The game writes 2.x files; older objects are 1.0. Null when neither opens. Read-only:
// looking must not change the file (a writable 1.0 open adds a name list or compacts at close).
std::unique_ptr<iff::iResFile> OpenObjectFile(const char* path);

// The payload's bytes, copied so the handle goes back to the file at once.
std::vector<std::uint8_t> TakePayload(iff::iResFile& file, iff::Handle handle);

// PALT `id` as 256 colours (entries it does not hold are black); nothing without it.
std::optional<std::array<QRgb, 256>> ReadPalette(iff::iResFile& file, std::uint32_t id);

}  // namespace cli
