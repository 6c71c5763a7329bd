#pragma once

#include "platform/display/Surface.h"

#include <functional>

// Where the screen meets the display device: the back buffer it composes into, the
// renderer's drawing step, the window it presents to, and the renderer's picture texture.

namespace screen {

// The back buffer DrawScreen composes into; null before the display device exists.
platform::Surface* BackBuffer();
void SetBackBuffer(platform::Surface* backBuffer);

// The renderer's drawing step (refresh its viewport, clear depth only, render), run by
// DrawScreen after the background is drawn.
void SetRendererDrawStep(std::function<void()> draw);

// Shows the back buffer in the window.
void SetPresenter(std::function<void(const platform::Surface&)> present);

// Takes the picture texture that MakePictureTexture builds.
void SetPictureTextureSink(std::function<void(const platform::Surface&)> take);

// Used by the drawing code.
void RunRendererDrawStep();
void RunPresenter(const platform::Surface& backBuffer);
void GiveRendererPictureTexture(const platform::Surface& texture);

}  // namespace screen
