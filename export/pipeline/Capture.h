#pragma once

#include "export/core/ColourReduction.h"
#include "export/core/Images.h"
#include "export/pipeline/ExportJob.h"

#include <optional>
#include <vector>

// The twelve views of the framed painting, captured from the renderer's back buffer and
// depth buffer: four rotations rendered (and presented through the host) three times
// each, boxed on the depth buffer, laid side by side in one strip, with half and quarter
// views point-sampled from them. The scene is put back as found on every way out.

namespace render {
class Scene;
}

namespace exporter {

class ExportHost;

// An 8-bit strip (bottom-up, views side by side in view order) and its colour table.
struct ViewStrip {
    Bitmap8 bitmap;
    std::vector<PaletteEntry> colours;  // the reduced palette, or the 256-step grey ramp
};

// Fills the job's twelve boxes and returns the colour strip reduced to at most 256
// colours. Nothing when the back buffer is not 16-bit, a rotation shows nothing or the
// strip cannot be allocated; each is logged.
std::optional<ViewStrip> CaptureViewImages(int viewCount, ExportJob& job, render::Scene& scene, ExportHost& host);

// With the boxes from CaptureViewImages: the depth strip as 8-bit depth codes, 255 where
// nothing was drawn. Nothing on the same failures.
std::optional<ViewStrip> CaptureViewDepths(int viewCount, const ExportJob& job, render::Scene& scene, ExportHost& host);

}  // namespace exporter
