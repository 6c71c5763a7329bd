#pragma once

#include <cstdint>
#include <string>

// Values of the main window that the export, the renderer and the screen read: one
// process-wide record, since the wizard has exactly one main window.

namespace app {

struct CatalogInfo {
    std::string title;        // at most 51 bytes (52-byte buffer)
    std::string description;  // at most 299 bytes (300-byte buffer)
    int32_t price = 0;
};

struct WizardState {
    CatalogInfo catalog;
    bool saveConfirmed = false;
    float viewAngles[2] = {0.0f, 0.0f};
    std::string programFolder;        // working directory when the main window opened
    int lastAppliedStep = 0;
};

WizardState& Wizard();

// Copies into the catalog with the buffer limits of the stored values.
void SetCatalogTitle(const std::string& title);
void SetCatalogDescription(const std::string& description);

}  // namespace app
