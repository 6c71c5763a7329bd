#pragma once

#include "export/core/DrawGroups.h"
#include "foundation/TypeCode.h"

#include <cstdint>

// Draw groups in an open resource file: the resource's name and payload into a list, and a
// list back as a version 20004 payload.

namespace iff {
class iResFile;
}

namespace exporter {

inline constexpr std::uint32_t kTypeDrawGroups = foundation::TypeCode("DGRP");

// Empties `list`, then reads DGRP `id` (taken as stored, no converter) and its name, and
// releases and disposes the resource. 0, the file's error when the resource is missing, or
// kErrShortRead (also kept as the file's error) when the payload ends early.
std::int32_t LoadDrawGroups(iff::iResFile& file, std::int16_t id, DrawGroupList& list);

// Adds the list as DGRP `id` with its name and the native flag set, then releases and
// disposes it, which writes it. 0 or the file's or the handles' error.
std::int32_t StoreDrawGroups(iff::iResFile& file, std::int16_t id, const DrawGroupList& list);

}  // namespace exporter
