#include "export/pipeline/Capture.h"

#include "export/core/PixelFormat.h"
#include "export/pipeline/ExportHost.h"
#include "export/pipeline/RunLogFormat.h"
#include "render/CD3DGraphics.h"
#include "render/CaptureRotation.h"
#include "render/DisplayDevice.h"

#include <new>
#include <span>

namespace exporter {

namespace {

std::optional<PixelFormat> BackBufferFormat(ExportHost& host)
{
    render::PixelFormat read;
    if (!render::ReadPixelFormat(render::Display().backBuffer.get(), read) || read.bitsPerPixel != 16) {
        foundation::WriteLog("Incorrect color depth, should not be able to get here!");
        host.ShowMessage("Wrong color depth", "DirectX Error");
        return std::nullopt;
    }
    return PixelFormatFromMasks(read.redMask, read.greenMask, read.blueMask, read.bitsPerPixel);
}

Image16View BackBufferView()
{
    const platform::Surface& back = *render::Display().backBuffer;
    const auto count = static_cast<size_t>(back.Width()) * static_cast<size_t>(back.Height());
    return {{back.Pixels(), count}, back.Width(), back.Height(), static_cast<size_t>(back.Width())};
}

std::optional<Image16View> DepthBufferView()
{
    const platform::DepthBuffer* depth = render::Display().depthBuffer.get();
    if (!depth)
        return std::nullopt;
    const auto count = static_cast<size_t>(depth->Pitch()) * static_cast<size_t>(depth->Height());
    return Image16View{{depth->Pixels(), count}, depth->Width(), depth->Height(), static_cast<size_t>(depth->Pitch())};
}

// One rotation as the game will see it: black background, the scene alone, presented.
void ShowRotation(render::CD3DGraphics& graphics, int rotation, ExportHost& host)
{
    render::ShowCaptureRotation(graphics, rotation);
    render::Display().backBuffer->Fill(0);
    render::DrawRendererView();
    host.PresentView();
}

void ScaleCapturedSlots(render::CD3DGraphics& graphics, float factor)
{
    graphics.AddScale(render::kHolderSlot, factor, factor, factor);
    graphics.AddScale(render::kAimSlot, factor, factor, factor);
}

ViewBox FindViewBoxOnDisplay()
{
    std::optional<Image16View> depth = DepthBufferView();
    if (!depth) {
        foundation::WriteLog("Get Z-Buffer Pointer failed!");
        return {0, 0, -1, -1};
    }
    ViewBoxSearch search = FindViewBox(*depth);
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
    try {
        return Image16(layout.width, layout.height, fill);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

std::span<ViewBox, kViewCount> Boxes(ExportJob& job) { return job.boxes; }

}  // namespace

std::optional<ViewStrip> CaptureViewImages(int viewCount, ExportJob& job, ExportHost& host)
{
    std::optional<PixelFormat> format = BackBufferFormat(host);
    if (!format)
        return std::nullopt;
    render::CD3DGraphics* graphics = render::Renderer();
    if (!graphics || viewCount != kViewCount || job.rotationCount != kRotationCount)
        return std::nullopt;

    graphics->AddScale(render::kHolderSlot, 0.5f, 0.5f, 0.5f);
    graphics->SetPosition(render::kHolderSlot, render::kRootSlot, job.exportPosition[0] * 0.5f,
                          job.exportPosition[1] * 0.5f, job.exportPosition[2] * 0.5f);
    graphics->AddScale(render::kAimSlot, 0.5f, 0.5f, 0.5f);
    auto restoreScene = [&] {
        render::PlaceSlot(render::kAimSlot, 0, 0, 0);
        ScaleCapturedSlots(*graphics, 2.0f);
    };

    foundation::WriteLog("Getting Bounding Boxes.");
    for (int r = 0; r < job.rotationCount; ++r) {
        ShowRotation(*graphics, r, host);
        LogFormat("Getting: %d", r);
        ViewBox box = FindViewBoxOnDisplay();
        if (box.width == -1 || box.height == -1) {
            foundation::WriteLog("Illegal Bounding Box!");
            ScaleCapturedSlots(*graphics, 2.0f);
            render::PlaceSlot(render::kAimSlot, 0, 0, 0);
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
        restoreScene();
        return std::nullopt;
    }
    for (int r = 0; r < job.rotationCount; ++r) {
        ShowRotation(*graphics, r, host);
        LogFormat("Getting image: %d", r);
        CopyViewIntoStrip(*strip, layout.column[r], BackBufferView(), job.boxes[r]);
    }
    DeriveSmallerViews(*strip, layout, job.boxes);

    foundation::WriteLog("Creating Bitmap Image.");
    std::vector<ColourEntry> colours = ListColours(strip->View(), *format);
    ViewStrip result;
    result.colours.resize(static_cast<size_t>(PaletteSize(colours.size())));
    result.bitmap = Bitmap8(layout.width, layout.height, 0);
    foundation::WriteLog("Reducing color depth.");
    ReduceColours(colours, result.colours, result.bitmap.bits, result.bitmap.Stride(), strip->View(), *format);
    strip.reset();
    foundation::WriteLog("Finished getting image.");

    restoreScene();
    return result;
}

std::optional<ViewStrip> CaptureViewDepths(int viewCount, const ExportJob& job, ExportHost& host)
{
    if (!BackBufferFormat(host))
        return std::nullopt;
    render::CD3DGraphics* graphics = render::Renderer();
    std::optional<Image16View> depthBuffer = DepthBufferView();
    if (!graphics || !depthBuffer || viewCount != kViewCount || job.rotationCount != kRotationCount)
        return std::nullopt;

    const StripLayout layout = LayOutStrip(job.boxes);
    std::optional<Image16> strip = AllocateStrip(layout, kBlankDepth);
    if (!strip) {
        foundation::WriteLog("Z-Buffer memory allocation failed!");
        return std::nullopt;
    }
    ScaleCapturedSlots(*graphics, 0.5f);

    foundation::WriteLog("Getting Z-Buffer.");
    for (int r = 0; r < job.rotationCount; ++r) {
        ShowRotation(*graphics, r, host);
        LogFormat("Getting: %d", r);
        CopyViewIntoStrip(*strip, layout.column[r], *depthBuffer, job.boxes[r]);
    }
    DeriveSmallerViews(*strip, layout, job.boxes);
    // A code kept in 8 bits would wrap: a sprite with the painting in the wrong depth.
    if (std::optional<uint16_t> depth = DepthOutsideCodes(*strip, layout, job.boxes)) {
        LogFormat("Depth outside the sprite's depth codes: %d", *depth);
        host.ShowMessage("The painting style \"" + job.styleName +
                             "\" puts the painting outside the depth that the game's sprites can hold.",
                         "Save Object Error");
        ScaleCapturedSlots(*graphics, 2.0f);
        graphics->LookAt(render::kLightSlot, render::kHolderSlot, 0);
        return std::nullopt;
    }

    foundation::WriteLog("Converting Z-Buffer to a bitmap.");
    ViewStrip result;
    result.colours.resize(256);
    for (int i = 0; i < 256; ++i) {
        const auto grey = static_cast<uint8_t>(i);
        result.colours[static_cast<size_t>(i)] = {grey, grey, grey, 0};
    }
    foundation::WriteLog("Converting Z-Buffer color depth.");
    result.bitmap = DepthCodeStrip(*strip, layout, job.boxes);
    strip.reset();
    foundation::WriteLog("Finished getting Z-Buffer.");

    ScaleCapturedSlots(*graphics, 2.0f);
    graphics->LookAt(render::kLightSlot, render::kHolderSlot, 0);
    return result;
}

}  // namespace exporter
