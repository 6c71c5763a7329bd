#pragma once

#include "export/core/ViewCapture.h"
#include "render/CaptureRotation.h"

#include <array>
#include <cstdint>
#include <string>

// What the save hands to the export and the capture: where the template is, which
// resources it changes, and the twelve view boxes the capture fills.

namespace exporter {

struct ExportJob {
    std::string templatePath;
    int16_t baseId = 100;  // the template's SPR2 and DGRP
    int rotationCount = kRotationCount;
    // The painting holder relative to the scene root, halved during the capture.
    scene::Vector3 exportPosition = render::kExportPosition;
    std::array<ViewBox, kViewCount> boxes{};
    std::string styleName;  // the painting style, for the messages that concern it

    int ViewCount() const { return 3 * rotationCount; }
};

inline constexpr char kTemplateFileName[] = "EWPaintingTemplate.iff";

}  // namespace exporter
