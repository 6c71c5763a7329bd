#pragma once

#include <string>

namespace app {

// Shows the file selected in the desktop's file manager (org.freedesktop.FileManager1 on the
// session bus); without one, opens its folder as the desktop opens folders. The path goes
// over as a URL, never through a shell. Empty when it worked; else what to tell the user,
// naming the folder so it can be found by hand.
std::string ShowInFileManager(const std::string& path);

// Moves the file to the desktop's trash. Empty when it is there; else why not, and where the
// file is then (where it was, unless it could not be put back).
std::string MoveToTrash(const std::string& path);

}  // namespace app
