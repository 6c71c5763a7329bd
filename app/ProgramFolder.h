#pragma once

#include "app/Outcome.h"

namespace app {

// Makes the program folder the working directory before start-up reads it. An installed
// Pictoria prepares and enters its per-user program folder and records its installation for
// PictoriaPatcher; run from a complete program folder (the build's), it stays where it was
// started. A failure says why the program cannot start.
Outcome EnterProgramFolder();

}  // namespace app
