/*
 * Saves a painting as an object file cloned from a template. The user picks a path, the template
 * is cloned into a working file, and BuildObject rewrites that file in place. PrepareObject stores
 * the catalog text and price and checks the sprite's frame count. The two captures then produce
 * the colour and depth strips, and StoreViews refits the draw groups, cuts each strip into twelve
 * views, encodes them into a new SPR2 and recolours its palette. Only after the file closes
 * without error is it moved to the chosen path; failures after the user confirms are reported
 * through the host.
 */
#include "export/pipeline/ExportObject.h"

#include "export/core/DrawGroupStorage.h"
#include "export/core/ObjectDefinition.h"
#include "export/core/Sprite2.h"
#include "export/pipeline/Capture.h"
#include "export/pipeline/ExportHost.h"
#include "export/pipeline/ProgramFiles.h"
#include "export/pipeline/RunLogFormat.h"
#include "foundation/FileSystem.h"
#include "foundation/HostPath.h"
#include "foundation/WorkingFile.h"
#include "iff/MemoryHandle.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"
#include "iff/StringSet.h"
#include "painting/PaintingScene.h"
#include "render/CD3DGraphics.h"
#include "render/Scene.h"

#include <algorithm>
#include <cerrno>

namespace exporter {

namespace {

// SPR# is the sprite type GetSpriteFrameCount tries before SPR2.
constexpr uint32_t kTypeSprite = foundation::TypeCode("SPR#");

// The object definition is taken as stored: its fields count as little-endian.
void KeepAsStored(void*, uint32_t) { }

// Closes the object file on every way out; a failed close is a failed save. Its writes
// are synced once, when the finished file is put in place.
class SavedObject {
public:
    iff::IFFResFile2 file;

    SavedObject() { file.SetSyncOnFlush(false); }
    // A close that fails here, on an early return, goes unreported; the successful path calls
    // Close first, so this finds the file already closed.
    ~SavedObject()
    {
        if (file.IsOpen())
            file.Close();
    }
    // Returns kNoError without touching the file when it is already closed.
    int32_t Close() { return file.IsOpen() ? file.Close() : iff::kNoError; }
};

void TellFailure(ExportHost& host, const std::string& reason)
{
    host.ShowMessage("Could not save the painting.\n" + reason, "Error:");
}

// For example, "The sprite could not be stored" with error e gives "The sprite could not be
// stored: " followed by the text for e and a full stop.
std::string WithError(const char* what, int32_t error)
{
    return std::string(what) + ": " + iff::ResErrorText(error) + ".";
}

// Indexed by view number. A view whose box has no pixels stays empty in both vectors.
struct ViewBitmaps {
    std::vector<std::optional<Bitmap8>> colour;
    std::vector<std::optional<Bitmap8>> depth;
};

// Cuts view k out of a strip; a view without pixels has no bitmap. False when a view
// does not lie inside its strip.
bool CutViews(const ViewStrip& strip, const ExportJob& job, const char* line,
              std::vector<std::optional<Bitmap8>>& views)
{
    // The layout is recomputed from the same boxes the captures used, so each view's column
    // matches the strip it was laid into.
    const int count = job.ViewCount();
    const StripLayout layout = LayOutStrip(job.boxes);
    views.assign(static_cast<size_t>(count), std::nullopt);
    for (int k = 0; k < count; ++k) {
        LogFormat(line, k + 1, count);
        const ViewBox& box = job.boxes[static_cast<size_t>(k)];
        // A box of width or height 0, which LimitViewBox can give, is left without a bitmap rather
        // than failing the cut.
        if (box.width <= 0 || box.height <= 0)
            continue;
        views[static_cast<size_t>(k)] =
            CutViewFromStrip(strip.bitmap.View(), layout.column[static_cast<size_t>(k)], box.width, box.height);
        // A single view that leaves the strip fails the whole cut.
        if (!views[static_cast<size_t>(k)])
            return false;
    }
    return true;
}

// The frames of all views, a 4-byte frame for a view without bitmaps.
std::optional<std::vector<std::vector<uint8_t>>> CompressViews(const ViewBitmaps& views, int count)
{
    std::vector<std::vector<uint8_t>> frames;
    for (int k = 0; k < count; ++k) {
        LogFormat("Compressing Sprite: %d of %d", k + 1, count);
        const auto& colour = views.colour[static_cast<size_t>(k)];
        const auto& depth = views.depth[static_cast<size_t>(k)];
        // A view missing either layer gets the empty frame, so the frame count stays equal to the
        // view count.
        if (!colour || !depth) {
            frames.push_back(EmptySprite2Frame());
            continue;
        }
        // Colour and depth were cut with the same box size, so one rectangle built from the colour
        // bitmap's height and width serves both.
        const Rect16 whole{0, 0, static_cast<int16_t>(colour->height), static_cast<int16_t>(colour->width)};
        auto frame = EncodeSprite2Frame(colour->View(), depth->View(), whole, whole);
        if (!frame)
            return std::nullopt;
        frames.push_back(std::move(*frame));
    }
    return frames;
}

// Replaces the payload of a resource got from `file` and writes it; the handle is released
// and disposed either way.
int32_t AddPayload(iff::iResFile& file, const std::vector<uint8_t>& payload, uint32_t type, int16_t id,
                   const std::string& name)
{
    // When the handle cannot be allocated, the handle error is returned and nothing is added to
    // the file.
    iff::Handle handle = iff::NewHandle(static_cast<uint32_t>(payload.size()));
    if (!handle)
        return iff::HandleError();
    std::copy(payload.begin(), payload.end(), iff::HandleBytes(handle).begin());
    // If the file refuses the handle, it is disposed here; once the handle is added, the release
    // below disposes it.
    if (int32_t error = file.AddResourceVariant(handle, type, id, name, 0, false)) {
        iff::DisposeHandle(handle);
        return error;
    }
    // Both Update and the release run. The update's error is returned first; otherwise the
    // release's error is returned.
    int32_t error = file.Update();
    int32_t released = file.ReleaseAndDispose(handle);
    return error ? error : released;
}

// Entry k of the PALT takes colour k of the reduced palette; entries from the palette's
// size on are black. Only the entries the payload holds are made: its header may claim
// billions.
void RecolourPalette(std::span<uint8_t> palt, const std::vector<PaletteEntry>& colours)
{
    // Room counts the whole 3-byte entries after the header, and a payload no longer than the
    // header has none. For example, a header claiming 256 entries with room for only 200 gets 200
    // entries.
    const size_t room = palt.size() > iff::kPALTHeaderSize ? (palt.size() - iff::kPALTHeaderSize) / 3 : 0;
    const size_t count = std::min<size_t>(iff::PALTColourCount(palt).value_or(0), room);
    std::vector<iff::PALTColour> entries(count, iff::PALTColour{0, 0, 0});
    // Reduced colours beyond the entry count are dropped, and entries beyond the colour count stay
    // black.
    for (size_t k = 0; k < entries.size() && k < colours.size(); ++k)
        entries[k] = {colours[k].red, colours[k].green, colours[k].blue};
    iff::WritePALTColours(palt, entries);
}

// Steps 7 to 23 on the open file; a refusal's reason is still to tell. Each capture puts the
// scene back as it found it: what follows needs only the boxes.
Done BuildObject(iff::iResFile& file, ExportJob& job, const ExportRequest& request, render::Scene& scene,
                 ExportHost& host)
{
    // PrepareObject must pass first, because it confirms that the template sprite has one frame
    // per view before anything is captured.
    if (Done prepared = PrepareObject(file, job, request, host); !prepared)
        return prepared;

    foundation::WriteLog("Getting Object image.");
    // Fills job.boxes, which the depth capture and StoreViews then read, so this capture must come
    // first.
    std::optional<ViewStrip> colourStrip = CaptureViewImages(job.ViewCount(), job, scene, host);
    if (!colourStrip) {
        foundation::WriteLog("Getting object image failed, must bail.");
        return Done::Refuse("The painting could not be captured from the 3D view.");
    }
    foundation::WriteLog("Getting object Z-Buffer.");
    std::optional<ViewStrip> depthStrip = CaptureViewDepths(job.ViewCount(), job, scene, host);
    if (!depthStrip)
        return Done::Refuse("The painting's depth could not be captured from the 3D view.");
    return StoreViews(file, job, *colourStrip, *depthStrip);
}

}  // namespace

Done PrepareObject(iff::iResFile& file, const ExportJob& job, const ExportRequest& request, ExportHost& host)
{
    foundation::WriteLog("Setting catalog information for new object.");
    iff::CatalogStrings catalog;
    // The existing strings are read first, so all but the name and description are written back as
    // the template had them.
    iff::ReadCatalogStrings(file, iff::kCatalogStringsId, true, catalog);
    catalog.name = painting::StoredTitle(request.catalog.title);
    // Carriage returns are stripped, so a CR LF pair is stored as LF alone.
    catalog.description = WithoutCarriageReturns(painting::StoredDescription(request.catalog.description));
    LogFormat("Name: %s", catalog.name.c_str());
    LogFormat("Description: %s", catalog.description.c_str());
    if (int32_t error = iff::WriteCatalogStrings(file, iff::kCatalogStringsId, catalog))
        return Done::Refuse(WithError("The catalog text could not be stored", error));
    foundation::WriteLog("Catalog Information Saved.");

    foundation::WriteLog("Getting object definition.");
    // The first object definition by index; KeepAsStored leaves its bytes unswapped.
    iff::Handle objd = file.GetIndResource(kTypeObjectDefinition, 1, KeepAsStored);
    if (!objd) {
        foundation::WriteLog("Get object definition failed!");
        host.ShowMessage("Could not get new object definition.", "Error:");
        return Done::Refuse("");
    }
    // SetObjectPrice fails when the definition is too short to hold the price. Nothing is then
    // written, but the handle is still released on the next lines.
    const bool priced = SetObjectPrice(iff::HandleBytes(objd), request.catalog.price);
    LogFormat("Room Score: %d Price: %d", RoomScoreForPrice(request.catalog.price), request.catalog.price);
    int32_t error = priced ? file.WriteResource(objd) : iff::kErrShortRead;
    int32_t released = file.ReleaseAndDispose(objd);
    if (!priced)
        return Done::Refuse("The template's object definition is too short.");
    // A write error is reported in preference to a release error.
    if (error || released)
        return Done::Refuse(WithError("The object definition could not be stored", error ? error : released));

    // The frame count of the SPR# or SPR2 with the base id must equal the view count, twelve for
    // four rotations. A missing sprite or a wrong count is reported here as a wrong template, with
    // an empty reason so nothing more is shown.
    if (const foundation::Refusable<uint32_t> frames = GetSpriteFrameCount(file, job.baseId);
        !frames || *frames != static_cast<uint32_t>(job.ViewCount())) {
        foundation::WriteLog("Template file is incorrect.");
        host.ShowMessage("Wrong Template File", "Save Object Error");
        return Done::Refuse("");
    }
    return {};
}

Done StoreViews(iff::iResFile& file, const ExportJob& job, const ViewStrip& colourStrip, const ViewStrip& depthStrip)
{
    // A template without draw groups gets an empty list stored.
    DrawGroupList groups;
    LoadDrawGroups(file, job.baseId, groups);
    foundation::WriteLog("Creating Drawgroups.");
    // Only the first rotationCount boxes, the full-size views, feed the draw-group offsets.
    FitDrawGroupOffsets(groups, std::span(job.boxes).first(static_cast<size_t>(job.rotationCount)), job.rotationCount);
    if (int32_t stored = StoreDrawGroups(file, job.baseId, groups))
        return Done::Refuse(WithError("The draw groups could not be stored", stored));
    foundation::WriteLog("Draw Groups saved.");

    foundation::WriteLog("Creating Object sprites.");
    // Variant 0 of the template's SPR2 supplies the palette id and the resource name that the new
    // sprite is stored under.
    iff::Handle oldSprite = file.GetResourceVariant(kTypeSprite2, job.baseId, 0);
    if (!oldSprite)
        return Done::Refuse("The template has no sprite to replace.");
    const std::optional<Sprite2Header> oldHeader = ReadSprite2Header(iff::HandleBytes(oldSprite));
    foundation::NameString spriteName;
    file.GetResName(oldSprite, spriteName);
    if (!oldHeader)
        return Done::Refuse("The template's sprite is damaged.");

    ViewBitmaps views;
    // Colour and depth views are cut from their own strips with the same boxes and layout, so view
    // k has the same size in both.
    if (!CutViews(colourStrip, job, "Creating Sprite: %d of %d", views.colour))
        return Done::Refuse("A view of the painting could not be cut out.");
    foundation::WriteLog("Creating Object Z-Buffer sprites.");
    if (!CutViews(depthStrip, job, "Creating Z-Buffer Sprite: %d of %d", views.depth))
        return Done::Refuse("A view of the painting's depth could not be cut out.");

    foundation::WriteLog("Compressing.");
    auto frames = CompressViews(views, job.ViewCount());
    if (!frames)
        return Done::Refuse("A view of the painting could not be encoded.");
    // The new SPR2 keeps the old palette id and name, replacing the template's sprite under the
    // same id.
    if (int32_t stored = AddPayload(file, BuildSprite2Payload(oldHeader->paletteId, *frames), kTypeSprite2, job.baseId,
                                    std::string(spriteName.View())))
        return Done::Refuse(WithError("The sprite could not be stored", stored));

    foundation::WriteLog("Saving Object palette.");
    // The palette the sprite names is rewritten with the reduced colours; the depth strip's grey
    // ramp is not stored.
    iff::Handle palette = file.GetResourceVariant(iff::kTypePalette, static_cast<int16_t>(oldHeader->paletteId), 0);
    if (!palette)
        return Done::Refuse("The template has no palette for the sprite.");
    RecolourPalette(iff::HandleBytes(palette), colourStrip.colours);
    int32_t error = file.WriteResource(palette);
    int32_t released = file.ReleaseAndDispose(palette);
    if (error || released)
        return Done::Refuse(WithError("The palette could not be stored", error ? error : released));
    return {};
}

std::string WithoutCarriageReturns(std::string text)
{
    // Every CR is removed, not only those that come before an LF.
    std::erase(text, '\r');
    return text;
}

foundation::Refusable<uint32_t> GetSpriteFrameCount(iff::iResFile& file, int16_t id)
{
    // SPR# is tried before SPR2, and the first one found decides. The count is the little-endian
    // 32-bit value at byte 4; a payload too short to hold it counts as 0, which never matches
    // twelve views.
    for (uint32_t type : {kTypeSprite, kTypeSprite2}) {
        iff::Handle handle = file.GetResource(type, id);
        if (!handle)
            continue;
        foundation::ByteReader reader(iff::HandleBytes(handle));
        std::optional<uint32_t> count;
        if (reader.seek(4))
            count = reader.u32le();
        file.ReleaseAndDispose(handle);
        return count.value_or(0);
    }
    return foundation::Refusable<uint32_t>::Refuse("Sprite not found");
}

ExportOutcome ExportObject(ExportJob& job, const ExportRequest& request, render::Scene& scene, ExportHost& host)
{
    ExportOutcome outcome;
    foundation::WriteLog("Bringing up save dialog box.");
    // Cancelling returns an outcome that is neither confirmed nor saved.
    std::optional<std::string> chosen = host.AskSavePath();
    if (!chosen) {
        foundation::WriteLog("Save was cancelled by the user.");
        return outcome;
    }
    // A path among the program's own files is refused before the save counts as confirmed.
    if (IsProgramFile(*chosen, ProgramPaths(job.templatePath, request.programFolder))) {
        LogFormat("Refused to save over a file of Pictoria: %s", chosen->c_str());
        host.ShowMessage(*chosen + "\nis one of Pictoria's own files and cannot be replaced by a painting. "
                                   "Please choose another name or folder.",
                         "Error:");
        return outcome;
    }
    // From here on the outcome stays confirmed even when a later step fails.
    outcome.confirmed = true;
    outcome.path = *chosen;
    host.OnFileChosen();
    LogFormat("File Selected: %s", chosen->c_str());

    ObjectCloner cloner(request.identifiers);
    foundation::NameString objectName;
    // The object's name is the chosen file's name.
    foundation::FileNameOfPath(*chosen, objectName);
    cloner.SetObjectName(objectName.View());

    // The object is built at working.Path() and reaches the chosen path only through PlaceAs or
    // PlaceAsNew at the end.
    foundation::WorkingFile working(*chosen);
    foundation::WriteLog("Creating new object");
    // A full disk is told as such, whichever step met it.
    const auto tell = [&](const std::string& reason) { TellFailure(host, working.DiskFullReason(0).value_or(reason)); };
    if (cloner.CreateFromTemplate(job.templatePath, working.Path()) != iff::kNoError) {
        foundation::WriteLog("Create new object failed!");
        if (std::optional<std::string> full = working.DiskFullReason(0))
            TellFailure(host, *full);
        else
            host.ShowMessage("Could not create new object.", "Error:");
        return outcome;
    }

    foundation::WriteLog("Opening new object for save.");
    SavedObject object;
    if (object.file.Open(working.Path()) != iff::kNoError) {
        foundation::WriteLog("Open object for save failed!");
        host.ShowMessage("Could not open new object.", "Error:");
        return outcome;
    }

    if (Done built = BuildObject(object.file, job, request, scene, host); !built) {
        if (!built.Reason().empty())
            tell(built.Reason());
        return outcome;
    }
    // The file must be closed before it is placed; a close error ends the save with nothing
    // placed.
    if (int32_t error = object.Close()) {
        tell(WithError("The object file could not be written", error));
        return outcome;
    }
    // With keepExisting nothing is overwritten. EEXIST then means a file appeared at the chosen
    // path after the dialog, and that file is kept.
    if (request.placement.keepExisting ? !working.PlaceAsNew(*chosen) : !working.PlaceAs(*chosen)) {
        tell(request.placement.keepExisting && foundation::FileSystem::LastWriteError() == EEXIST
                 ? *chosen + " was made by another program meanwhile; it was kept."
                 : "The finished object could not be put in place of " + *chosen + ".");
        return outcome;
    }
    // After placement, the paths CaseVariantsOf gives for the chosen path are deleted, and the
    // results of those deletes do not change the outcome.
    if (request.placement.replaceCaseVariants)
        for (const std::string& variant : CaseVariantsOf(*chosen))
            foundation::FileSystem::Delete(variant);
    // saved is set only here, after every step has succeeded.
    outcome.saved = true;
    foundation::WriteLog("Save function complete.");
    return outcome;
}

ExportRequest RequestFor(const painting::PaintingSpec& design, const std::string& programFolder)
{
    // Placement is left at its default; SavePainting sets it afterwards.
    ExportRequest request;
    request.catalog = design.catalog;
    request.style = design.style.name;
    request.programFolder = programFolder;
    return request;
}

// Joined with a backslash, so a folder that already ends in one gets two.
std::string TemplatePathIn(const std::string& programFolder) { return programFolder + "\\" + kTemplateFileName; }

ExportOutcome SavePainting(const painting::PaintingSpec& design, const platform::Surface* picture,
                           const std::string& programFolder, const std::string& templatePath, render::Scene& scene,
                           ExportHost& host, const Placement& placement)
{
    // Each problem from building the scene is shown, but none of them stops the save.
    for (const std::string& problem :
         painting::BuildPaintingScene(scene.Graphics(), design, picture, programFolder).problems)
        host.ShowMessage(problem, render::kModelProblemCaption);
    ExportRequest request = RequestFor(design, programFolder);
    request.placement = placement;
    return SaveScene(templatePath, request, scene, host);
}

ExportOutcome SaveScene(const std::string& templatePath, const ExportRequest& request, render::Scene& scene,
                        ExportHost& host)
{
    ExportJob job;
    job.templatePath = templatePath;
    job.styleName = request.style;
    // Taken before the holder slot is moved to the root's origin, so the interactive position is
    // put back when SaveScene returns.
    const render::SlotSnapshot interactiveView(scene.Graphics());
    scene.Graphics().SetPosition(render::kHolderSlot, render::kRootSlot, 0, 0, 0);
    foundation::WriteLog("Calling save function.");
    return ExportObject(job, request, scene, host);
}

}  // namespace exporter
