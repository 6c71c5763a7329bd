#pragma once

#include "foundation/Refusable.h"

#include <string>
#include <vector>

namespace exporter {

// The file name the save dialog suggests for a painting made from `picturePath`: the picture's
// name with ".iff". Characters the game's system refuses in names become '_', trailing dots
// and blanks go, a device name (CON, COM1, ...) gets '_' added, and the whole stays within the
// object name's 63 bytes. "Painting.iff" when nothing is left.
std::string SuggestedFileName(const std::string& picturePath);

// `fileName` with ".iff" added unless it already ends so (in any case): the game loads no
// other name.
std::string WithObjectExtension(const std::string& fileName);

// Whether the game would load an object file of this name (no folder in it); refused with the
// reason, worded to follow the name.
foundation::Done CheckObjectFileName(const std::string& fileName);

// The first name in `folder` that no file takes, compared without regard to case as the game
// compares them: `fileName` itself, else "<stem> 2.iff", "<stem> 3.iff" and so on. Names in
// `taken` count as taken too. Empty when none is free up to a thousand.
std::string FreeFileName(const std::string& folder, const std::string& fileName,
                         const std::vector<std::string>& taken = {});

// The name of a copy of `fileName` in `folder`: "<stem> copy.iff", else "<stem> copy 2.iff"
// and on, as FreeFileName finds them. Empty when none is free.
std::string CopyFileName(const std::string& folder, const std::string& fileName);

}  // namespace exporter
