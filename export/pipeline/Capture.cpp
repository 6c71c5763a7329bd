/*
 * Drives the renderer through the four rotations to capture a painting's twelve views. The colour
 * capture boxes each rotation on the depth buffer and derives the eight smaller boxes. It then
 * renders each rotation again, copies its back-buffer pixels into one 16-bit strip and reduces
 * that strip to an 8-bit palette bitmap. The depth capture reuses the job's boxes, copies depth
 * values instead, checks that every painted depth fits the 8-bit codes and converts them. Both
 * return nothing when the back buffer is not 16-bit or the counts are not twelve views and four
 * rotations.
 */
#include "export/pipeline/Capture.h"

#include "export/core/PixelFormat.h"
#include "export/pipeline/ExportHost.h"
#include "export/pipeline/RunLogFormat.h"
#include "render/CD3DGraphics.h"
#include "render/CaptureRotation.h"
#include "render/PixelFormat.h"
#include "render/Scene.h"

#include <new>
#include <span>

namespace exporter {

namespace {

// Nothing, after a log line and a message box, when the format cannot be read or is not 16 bits
// per pixel; otherwise the pixel format is rebuilt from the surface's red, green and blue masks.
std::optional<PixelFormat> BackBufferFormat(render::Scene& scene, ExportHost& host)
{
    render::PixelFormat read;
    if (!render::ReadPixelFormat(&scene.BackBuffer(), read) || read.bitsPerPixel != 16) {
        foundation::WriteLog("Incorrect color depth, should not be able to get here!");
        host.ShowMessage("Wrong color depth", "DirectX Error");
        return std::nullopt;
    }
    return PixelFormatFromMasks(read.redMask, read.greenMask, read.blueMask, read.bitsPerPixel);
}

// The row stride is taken as the surface width, and the span covers width × height pixels.
Image16View BackBufferView(render::Scene& scene)
{
    const platform::Surface& back = scene.BackBuffer();
    const auto count = static_cast<size_t>(back.Width()) * static_cast<size_t>(back.Height());
    return {{back.Pixels(), count}, back.Width(), back.Height(), static_cast<size_t>(back.Width())};
}

// Here rows step by the depth buffer's pitch rather than its width, so the span covers pitch ×
// height values.
Image16View DepthBufferView(const render::Scene& scene)
{
    const platform::DepthBuffer& depth = scene.DepthBuffer();
    const auto count = static_cast<size_t>(depth.Pitch()) * static_cast<size_t>(depth.Height());
    return {{depth.Pixels(), count}, depth.Width(), depth.Height(), static_cast<size_t>(depth.Pitch())};
}

// One rotation as the game will see it: black background, the scene alone, presented.
void ShowRotation(render::Scene& scene, int rotation, ExportHost& host)
{
    render::ShowCaptureRotation(scene.Graphics(), rotation);
    // Clearing to 0 before drawing leaves every pixel the scene does not cover black, so nothing
    // from the previous rotation remains in the copied box.
    scene.BackBuffer().Fill(0);
    scene.DrawView();
    host.PresentView();
}

ViewBox FindViewBoxOnDisplay(const render::Scene& scene)
{
    // The four found-lines are logged whatever the result; a search that found nothing shows only
    // in the returned box's width and height of −1.
    ViewBoxSearch search = FindViewBox(DepthBufferView(scene));
    LogFormat("Blank Z-Buffer = %u", static_cast<unsigned>(search.blank));
    foundation::WriteLog("Bounding Box top found!");
    foundation::WriteLog("Bounding Box bottom found!");
    foundation::WriteLog("Bounding Box left found!");
    foundation::WriteLog("Bounding Box right found!");
    if (search.narrowed)
        foundation::WriteLog("Bounding Box too wide, correcting.");
    return search.box;
}

std::optional<Image16> AllocateStrip(const StripLayout& layout, uint16_t fill)
{
    // Catching bad_alloc and length_error turns a strip too large to allocate into nothing, so no
    // exception leaves the capture.
    try {
        return Image16(layout.width, layout.height, fill);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

// Hands over job.boxes as a fixed-extent span of twelve, the type DeriveViewSizes takes.
std::span<ViewBox, kViewCount> Boxes(ExportJob& job) { return job.boxes; }

}  // namespace

std::optional<ViewStrip> CaptureViewImages(int viewCount, ExportJob& job, render::Scene& scene, ExportHost& host)
{
    std::optional<PixelFormat> format = BackBufferFormat(scene, host);
    // The counts are checked because the strip layout and the derived views are fixed at twelve
    // views and four rotations.
    if (!format || viewCount != kViewCount || job.rotationCount != kRotationCount)
        return std::nullopt;
    // Taken before the capture scale is entered, so the interactive view is put back on every
    // return below, including the early failures.
    const render::SlotSnapshot interactiveView(scene.Graphics());
    render::EnterCaptureScale(scene.Graphics(), job.exportPosition);

    foundation::WriteLog("Getting Bounding Boxes.");
    // Only boxes 0 to 3 are found here. Boxes 4 to 11 come from DeriveViewSizes, which must run
    // before LayOutStrip reads all twelve.
    for (int r = 0; r < job.rotationCount; ++r) {
        ShowRotation(scene, r, host);
        LogFormat("Getting: %d", r);
        ViewBox box = FindViewBoxOnDisplay(scene);
        // A width or height of −1 is FindViewBox's mark for a rotation with nothing drawn.
        if (box.width == -1 || box.height == -1) {
            foundation::WriteLog("Illegal Bounding Box!");
            return std::nullopt;
        }
        LimitViewBox(box);
        job.boxes[r] = box;
    }
    DeriveViewSizes(Boxes(job));

    const StripLayout layout = LayOutStrip(job.boxes);
    std::optional<Image16> strip = AllocateStrip(layout, 0);
    if (!strip) {
        foundation::WriteLog("Memory allocation for image data failed!");
        return std::nullopt;
    }
    // Each rotation is rendered again because the back buffer holds only the last one shown.
    for (int r = 0; r < job.rotationCount; ++r) {
        ShowRotation(scene, r, host);
        LogFormat("Getting image: %d", r);
        CopyViewIntoStrip(*strip, layout.column[r], BackBufferView(scene), job.boxes[r]);
    }
    // Must follow the copies, because the half and quarter views are sampled from the full views
    // already in the strip.
    DeriveSmallerViews(*strip, layout, job.boxes);

    foundation::WriteLog("Creating Bitmap Image.");
    // The strip's 16-bit colours are listed, the palette is sized from their count, and
    // ReduceColours writes each pixel's palette index into the bitmap.
    std::vector<ColourEntry> colours = ListColours(strip->View(), *format);
    ViewStrip result;
    result.colours.resize(static_cast<size_t>(PaletteSize(colours.size())));
    result.bitmap = Bitmap8(layout.width, layout.height, 0);
    foundation::WriteLog("Reducing color depth.");
    ReduceColours(colours, result.colours, result.bitmap.bits, result.bitmap.Stride(), strip->View(), *format);
    // Frees the 16-bit strip before the result is returned.
    strip.reset();
    foundation::WriteLog("Finished getting image.");
    return result;
}

std::optional<ViewStrip> CaptureViewDepths(int viewCount, const ExportJob& job, render::Scene& scene, ExportHost& host)
{
    // Only the format check's success counts here; the depth strip needs no colour masks.
    if (!BackBufferFormat(scene, host) || viewCount != kViewCount || job.rotationCount != kRotationCount)
        return std::nullopt;

    // Uses the boxes CaptureViewImages filled, so the depth strip's layout matches the colour
    // strip column for column.
    const StripLayout layout = LayOutStrip(job.boxes);
    // Filling with kBlankDepth makes every pixel outside the views read as nothing drawn.
    std::optional<Image16> strip = AllocateStrip(layout, kBlankDepth);
    if (!strip) {
        foundation::WriteLog("Z-Buffer memory allocation failed!");
        return std::nullopt;
    }
    const render::SlotSnapshot interactiveView(scene.Graphics());
    render::EnterCaptureScale(scene.Graphics(), job.exportPosition);

    foundation::WriteLog("Getting Z-Buffer.");
    for (int r = 0; r < job.rotationCount; ++r) {
        ShowRotation(scene, r, host);
        LogFormat("Getting: %d", r);
        CopyViewIntoStrip(*strip, layout.column[r], DepthBufferView(scene), job.boxes[r]);
    }
    // As in the colour capture, sampling the smaller views needs the full views already copied.
    DeriveSmallerViews(*strip, layout, job.boxes);
    // A code kept in 8 bits would wrap: a sprite with the painting in the wrong depth.
    if (std::optional<uint16_t> depth = DepthOutsideCodes(*strip, layout, job.boxes)) {
        LogFormat("Depth outside the sprite's depth codes: %d", *depth);
        host.ShowMessage("The painting style \"" + job.styleName
                             + "\" puts the painting outside the depth that the game's sprites can hold.",
                         "Save Object Error");
        return std::nullopt;
    }

    foundation::WriteLog("Converting Z-Buffer to a bitmap.");
    ViewStrip result;
    result.colours.resize(256);
    // Entry i is grey level i, so code 255 (nothing drawn) shows as white. For example, depth
    // 15840 gets code 163, which shows as the grey 163, 163, 163.
    for (int i = 0; i < 256; ++i) {
        const auto grey = static_cast<uint8_t>(i);
        result.colours[static_cast<size_t>(i)] = {grey, grey, grey, 0};
    }
    foundation::WriteLog("Converting Z-Buffer color depth.");
    result.bitmap = DepthCodeStrip(*strip, layout, job.boxes);
    strip.reset();
    foundation::WriteLog("Finished getting Z-Buffer.");
    return result;
}

}  // namespace exporter
