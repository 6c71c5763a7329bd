#pragma once

#include "export/core/Sprite2.h"
#include "foundation/Refusable.h"
#include "foundation/TypeCode.h"
#include "iff/ResFile.h"
#include "saved/ObjectAccess.h"
#include "saved/ViewSheet.h"

#include <QRgb>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// What the commands that look into object files share: opening one, saying why a call of
// the library failed, and reading a sprite with its palette.

namespace cli {

using exporter::kTypeSprite2;

// "pictoria-cli COMMAND: FILE: WHAT: what the error means" on standard error; returns 1.
int FailWithError(std::string_view command, std::string_view file, std::string_view what, std::int32_t error);

// Why the object at `path` did not open (`error` from the library), said for `command`:
// a missing file as missing. Returns 1.
int FailToOpen(std::string_view command, std::string_view path, std::int32_t error);

// The object at `path` as saved::OpenObject opens it (read-only, or changed where it
// stands); when nothing opens, the reason is printed for `command` and the result is null.
std::unique_ptr<iff::iResFile> OpenObject(std::string_view command, std::string_view path, bool readOnly);

// A sprite with its palette, as the preview sheet reads it.
using saved::ObjectSprite;
using saved::ReadObjectSprite;

}  // namespace cli
