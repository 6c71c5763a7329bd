#pragma once

#include "painting/PaintingSpec.h"
#include "painting/PaintingStyles.h"

#include <cstdint>
#include <string>

// The values of the main window that the export and the renderer read. The main window
// owns the record and hands it to them by reference.

namespace app {

struct CatalogInfo {
    std::string title;        // at most painting::kTitleLimit bytes
    std::string description;  // at most painting::kDescriptionLimit bytes
    int32_t price = 0;
};

using painting::ViewAngles;

struct WizardState {
    CatalogInfo catalog;
    bool saveConfirmed = false;
    ViewAngles viewAngles;      // set on the main window's first tick
    std::string programFolder;  // working directory when the main window opened
    painting::PaintingStyle style;  // the current painting style; changed only by applying a style
};

// Copies into the catalog with the buffer limits of the stored values.
void SetCatalogTitle(CatalogInfo& catalog, const std::string& title);
void SetCatalogDescription(CatalogInfo& catalog, const std::string& description);

}  // namespace app
