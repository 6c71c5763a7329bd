#pragma once

#include "app/PaintingStyles.h"

#include <cstdint>
#include <string>

// The values of the main window that the export and the renderer read. The main window
// owns the record and hands it to them by reference.

namespace app {

struct CatalogInfo {
    std::string title;        // at most 51 bytes (52-byte buffer)
    std::string description;  // at most 299 bytes (300-byte buffer)
    int32_t price = 0;
};

// The angles the painting's preview is seen from, in radians.
struct ViewAngles {
    float azimuth = 0.0f;
    float elevation = 0.0f;
};
// Set on the main window's first tick: a quarter turn to the side (pi/4), a little from above (-pi/6).
constexpr ViewAngles kPreviewViewAngles{0.7853982f, -0.5235988f};

struct WizardState {
    CatalogInfo catalog;
    bool saveConfirmed = false;
    ViewAngles viewAngles;
    std::string programFolder;  // working directory when the main window opened
    PaintingStyle style;  // the current painting style; changed only by applying a style
};

// Copies into the catalog with the buffer limits of the stored values.
void SetCatalogTitle(CatalogInfo& catalog, const std::string& title);
void SetCatalogDescription(CatalogInfo& catalog, const std::string& description);

}  // namespace app
