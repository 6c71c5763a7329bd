#pragma once

#include "painting/PaintingSpec.h"

#include <string>

// The values of the main window that the export and the renderer read. The main window
// owns the record and hands it to them by reference.

namespace app {

using painting::ViewAngles;

struct WizardState {
    // The painting being made, the one value the steps edit: what the preview shows and the
    // save writes are built from it alone.
    painting::PaintingSpec design = painting::kDefaultPainting;
    bool saveConfirmed = false;
    // The frame colour Preferences gives new paintings, whatever their style; -1: each
    // style's own, taken whenever a style is applied.
    int preferredColour = -1;
    // Resolved once when the program starts.
    std::string programFolder;
    std::string codecLibrary;
};

}  // namespace app
