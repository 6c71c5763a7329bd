#pragma once

#include "foundation/Refusable.h"

#include <string>

namespace app {

// Where the program's data is and the codec library it decodes JPEG pictures with, found
// once when the program starts and handed down from there.
struct ProgramFolder {
    std::string path;
    std::string codecLibrary;  // full path
};

// The program folder at `path`: the codec library in it, else beside the running program.
ProgramFolder ProgramFolderAt(const std::string& path);

// Makes the program folder the working directory before start-up reads it. An installed
// Pictoria prepares and enters its per-user program folder and records its installation for
// PictoriaPatcher; run from a complete program folder (the build's), it stays where it was
// started. A failure says why the program cannot start.
foundation::Refusable<ProgramFolder> EnterProgramFolder();

}  // namespace app
