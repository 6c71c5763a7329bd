#pragma once

#include <functional>
#include <string>

namespace platform {

// Opens a document with the desktop's default application. A relative name is taken
// from the current folder. Returns false when nothing could open it.
bool ShellOpen(const std::string& document);

// Tests see what would be opened here instead of a desktop application; empty restores it.
using ShellHandler = std::function<bool(const std::string& document)>;
void SetShellHandler(ShellHandler handler);

}  // namespace platform
