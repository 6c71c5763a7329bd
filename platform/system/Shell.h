#pragma once

#include <string>

namespace platform {

// Opens a document with the desktop's default application. A relative name is taken
// from the current folder. Returns false when nothing could open it.
bool ShellOpen(const std::string& document);

}  // namespace platform
