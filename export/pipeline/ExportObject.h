#pragma once

#include "export/pipeline/Capture.h"
#include "export/pipeline/ExportJob.h"
#include "export/pipeline/ObjectCloner.h"
#include "foundation/Refusable.h"
#include "foundation/WorkingFile.h"
#include "painting/PaintingSpec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// The save of step 6: from the painting's description to a finished object file.
// The file is built under a working name beside the chosen one (a name the game does not
// load) and put in place of the chosen file only when every step succeeded; on any
// failure the working file is removed, an existing file stays as it was, and the user is
// told. Every step is traced in the run log.

namespace iff {
class iResFile;
}
namespace platform {
class Surface;
}
namespace render {
class Scene;
}

namespace exporter {

class ExportHost;

// How the finished painting takes its name.
struct Placement {
    // Files beside the chosen one whose names differ only in case are removed once the
    // painting is in place: the game cannot tell them apart, and the save-as dialog asked
    // before replacing them.
    bool replaceCaseVariants = true;
    // The chosen file is put in place only while no file has its name: a file that appeared
    // since the name was chosen is kept, and the save fails saying so.
    bool keepExisting = false;
};

// What the save is told besides the scene; RequestFor makes it from a painting's description.
struct ExportRequest {
    // The title and description are kept to what the catalog dialog lets through; carriage
    // returns are dropped from the description.
    painting::Catalog catalog{.title = {}, .price = painting::kDefaultPainting.catalog.price, .description = {}};
    ObjectCloner::IdentifierSource identifiers = DrawObjectIdentifier;
    std::string style;  // the painting style's name, for the messages that concern it
    // The program folder, whose files the save refuses to replace (with the template and an
    // installation's folders, which are refused always).
    std::string programFolder;
    Placement placement;
};

// The request for a painting: its catalog texts and price, its style's name, and the
// program folder the save keeps its hands off.
ExportRequest RequestFor(const painting::PaintingSpec& design, const std::string& programFolder);

struct ExportOutcome {
    bool confirmed = false;  // the user chose a file (set even when a later step failed)
    bool saved = false;      // the chosen file now holds the new object
    std::string path;        // the chosen file
};

// The steps in order: save-as dialog, copy of the template, catalog strings, price and
// room score, template check, capture, draw groups, scene put back, sprite, palette.
ExportOutcome ExportObject(ExportJob& job, const ExportRequest& request, render::Scene& scene, ExportHost& host);

// Done, or the reason still to tell the user (empty when a message was already shown).
using foundation::Done;

// The two halves around the capture, on the new object opened for the save. Before: catalog
// strings, price and room score, the template check.
Done PrepareObject(iff::iResFile& file, const ExportJob& job, const ExportRequest& request, ExportHost& host);
// After, with the job's boxes filled: draw groups, sprite and palette from the two strips.
Done StoreViews(iff::iResFile& file, const ExportJob& job, const ViewStrip& colourStrip, const ViewStrip& depthStrip);

// The painting `design` describes saved from the template at `templatePath`: its scene
// built afresh in `scene` (BuildPaintingScene) with `picture`, the picture at the design's
// picture size (none: the picture texture stays as it was), then exported as SaveScene
// does. What went wrong building the model is shown through the host, and the save goes
// on, as the preview does.
ExportOutcome SavePainting(const painting::PaintingSpec& design, const platform::Surface* picture,
                           const std::string& programFolder, const std::string& templatePath, render::Scene& scene,
                           ExportHost& host, const Placement& placement = {});

// The export of the template at `templatePath` from the scene as it stands, with the
// painting holder moved to the scene's origin for the capture; the scene is put back as it
// was.
ExportOutcome SaveScene(const std::string& templatePath, const ExportRequest& request, render::Scene& scene,
                        ExportHost& host);

// The shipped template in the program folder.
std::string TemplatePathIn(const std::string& programFolder);

// The frame count of sprite `id` (SPR# looked for first, then SPR2; 0 when its header is cut
// short), refused with "Sprite not found" when neither exists.
foundation::Refusable<uint32_t> GetSpriteFrameCount(iff::iResFile& file, int16_t id);

// Carriage returns removed, the characters behind each moved forward.
std::string WithoutCarriageReturns(std::string text);

// The working name of the file being built for a chosen path, and its maker.
using foundation::WorkingFileOwner;
using foundation::WorkingPathFor;

}  // namespace exporter
