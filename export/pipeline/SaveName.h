#pragma once

#include <string>

namespace exporter {

// The file name the save dialog suggests for a painting made from `picturePath`: the picture's
// name with ".iff". Characters the game's system refuses in names become '_', trailing dots
// and blanks go, a device name (CON, COM1, ...) gets '_' added, and the whole stays within the
// object name's 63 bytes. "Painting.iff" when nothing is left.
std::string SuggestedFileName(const std::string& picturePath);

}  // namespace exporter
