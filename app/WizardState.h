#pragma once

#include "painting/PaintingSpec.h"

#include <string>

// The values of the main window that the export and the renderer read. The main window
// owns the record and hands it to them by reference.

namespace app {

using painting::ViewAngles;

struct WizardState {
    // The painting being made: its style (changed only by applying a style), view angles
    // and catalog texts. Crop, frame colour and texture are the session's until step 4
    // builds the preview from them.
    painting::PaintingSpec design = painting::kDefaultPainting;
    bool saveConfirmed = false;
    std::string programFolder;  // working directory when the main window opened
};

}  // namespace app
