#pragma once

#include <string>

namespace app {

// Shows the file selected in the desktop's file manager (org.freedesktop.FileManager1 on the
// session bus); without one, opens its folder as the desktop opens folders. The path goes
// over as a URL, never through a shell. False when neither worked.
bool ShowInFileManager(const std::string& path);

}  // namespace app
