#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/FixedString.h"

// Resource names shared by the 1.0 and 2.x files.

namespace iff {

// A name as the files keep it: up to its first zero byte, at most 63 characters.
std::string CutName(std::string_view name);

// Leaves `name` alone when it is free; otherwise appends 0, 1, 2, ... until `taken` says no.
void NumberUntilFree(foundation::FixedString& name, const std::function<bool(std::string_view)>& taken);

}  // namespace iff
