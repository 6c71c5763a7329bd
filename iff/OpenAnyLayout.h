#pragma once

#include "iff/ResFile.h"

#include <cstdint>
#include <memory>
#include <string_view>

// Opening an object whichever way it was written: the game writes the 2.x layout, older
// objects are 1.0, and an object may be kept as a file with its graphics in a companion.

namespace iff {

struct OpenedObject {
    std::unique_ptr<iResFile> file;  // null when nothing opened
    std::int32_t error = kNoError;   // why, when nothing opened
};

// The file at `path` in the layout it has: opened as 2.x, and as 1.0 only when it is not a
// 2.x file (kErrNotIFF); every other failure is the answer as it stands. A path without an
// extension that names no file stands for an object kept as several files (x.iff with its
// graphics in x.spf, each in either layout): they open together as one StdResFile.
// `readOnly` is for callers that only look: a writable open may change a file at close.
OpenedObject OpenAnyLayout(std::string_view path, bool readOnly);

}  // namespace iff
