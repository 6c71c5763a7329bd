#pragma once

#include "foundation/TypeCode.h"
#include "iff/ResFile.h"

#include <QRgb>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// What the commands that look into object files share: opening one, the words for the
// library's error codes, copying a payload out, and reading a palette.

namespace cli {

inline constexpr std::uint32_t kTypeSprite2 = foundation::TypeCode("SPR2");

// What an error code of the resource-file library means, in a few words.
const char* ErrorText(std::int32_t error);

// "pictoria-cli COMMAND: WHAT: what the error means (error N)" on standard error; returns 1.
int FailWithError(std::string_view command, std::string_view what, std::int32_t error);

// The object at `path` as iff::OpenAnyLayout opens it; when nothing opens, the reason is
// printed for `command` and the result is null.
std::unique_ptr<iff::iResFile> OpenObject(std::string_view command, std::string_view path, bool readOnly);

// The payload's bytes, copied so the handle goes back to the file at once.
std::vector<std::uint8_t> TakePayload(iff::iResFile& file, iff::Handle handle);

// PALT `id` as 256 colours (entries it does not hold are black); nothing without it.
std::optional<std::array<QRgb, 256>> ReadPalette(iff::iResFile& file, std::uint32_t id);

}  // namespace cli
