#pragma once

#include "platform/display/Surface.h"
#include "screen/ScreenDisplay.h"
#include "tests/TempFolder.h"

#include <QColor>
#include <functional>
#include <string>

// Small pictures made by the tests themselves, in a temporary folder (CurrentTempFolder) that is
// the current directory while a test runs.

// Writes a BMP of w by h whose pixel (x, y) has colour(x, y).
void WriteBitmap(const std::string& path, int w, int h, const std::function<QColor(int, int)>& colour);
void WriteBitmap(const std::string& path, int w, int h, QColor colour);

// A surface filled with one colour.
platform::Surface SolidSurface(int w, int h, uint16_t colour);

// A display over a test's back buffer that lets the test stand in for the renderer, the
// window and the renderer's texture.
class TestDisplay : public screen::Display {
public:
    explicit TestDisplay(platform::Surface* backBuffer)
        : back(backBuffer)
    {
    }
    platform::Surface* BackBuffer() override { return back; }
    FrameTarget Frame() override { return large ? FrameTarget{large, factor} : FrameTarget{back, 1}; }
    uint64_t ViewRevision() override { return view; }
    void DrawRendererView() override
    {
        if (draw)
            draw();
    }
    void Present(const platform::Surface& frame) override
    {
        if (present)
            present(frame);
    }
    void TakePictureTexture(const platform::Surface& texture) override
    {
        if (takeTexture)
            takeTexture(texture);
    }

    platform::Surface* back;
    platform::Surface* large = nullptr;  // frames composed here, `factor` times the screen
    int factor = 1;
    uint64_t view = 0;
    std::function<void()> draw;
    std::function<void(const platform::Surface&)> present;
    std::function<void(const platform::Surface&)> takeTexture;
};
