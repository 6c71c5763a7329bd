#pragma once

#include "foundation/Refusable.h"

#include <string>

namespace app {

// Shows the file selected in the desktop's file manager (org.freedesktop.FileManager1 on the
// session bus); without one, opens its folder as the desktop opens folders. The path goes
// over as a URL, never through a shell. Refused with what to tell the user, naming the
// folder so it can be found by hand.
foundation::Done ShowInFileManager(const std::string& path);

// Moves the file to the desktop's trash. Refused with why not, and where the file is then
// (where it was, unless it could not be put back).
foundation::Done MoveToTrash(const std::string& path);

}  // namespace app
