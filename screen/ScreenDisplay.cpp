/*
 * Keeps one process-wide set of display links, a back-buffer pointer and three callbacks, in a
 * function-local static. The setters store them and the runners read them. Each runner does
 * nothing while its callback is unset, so drawing, presenting or handing over a texture before
 * setup has no effect.
 */
#include "screen/ScreenDisplay.h"

namespace screen {

namespace {

struct DisplayLinks {
    platform::Surface* backBuffer = nullptr;
    std::function<void()> draw;
    std::function<void(const platform::Surface&)> present;
    std::function<void(const platform::Surface&)> pictureTexture;
};

DisplayLinks& Links()
{
    // Built on first use, so the links exist whenever any setter or runner is first called,
    // whatever the order in which other translation units start up.
    static DisplayLinks links;
    return links;
}

}  // namespace

// Null until SetBackBuffer gives one.
platform::Surface* BackBuffer() { return Links().backBuffer; }
void SetBackBuffer(platform::Surface* backBuffer) { Links().backBuffer = backBuffer; }
void SetRendererDrawStep(std::function<void()> draw) { Links().draw = std::move(draw); }
void SetPresenter(std::function<void(const platform::Surface&)> present) { Links().present = std::move(present); }
void SetPictureTextureSink(std::function<void(const platform::Surface&)> take)
{
    Links().pictureTexture = std::move(take);
}

void RunRendererDrawStep()
{
    if (Links().draw)
        Links().draw();
}

void RunPresenter(const platform::Surface& backBuffer)
{
    if (Links().present)
        Links().present(backBuffer);
}

void GiveRendererPictureTexture(const platform::Surface& texture)
{
    if (Links().pictureTexture)
        Links().pictureTexture(texture);
}

}  // namespace screen
