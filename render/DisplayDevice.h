#pragma once

#include "platform/display/DepthBuffer.h"
#include "platform/display/Surface.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

class QScreen;
class QWidget;

#include "platform/display/Presenter.h"

namespace render {

class CD3DGraphics;

struct MonitorRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The display of the main window, one per process: the back buffer of the client size
// (RGB565, black is its colour key), the 16-bit depth buffer attached to it, the presenter
// standing in for the primary surface, and the renderer.
struct DisplayContext {
    QWidget* window = nullptr;
    int width = 0;
    int height = 0;
    std::string monitorName;
    MonitorRect monitorRect;
    int originX = 0, originY = 0;  // top-left of the monitor in desktop coordinates
    QScreen* screen = nullptr;
    QPointer<platform::Presenter> presenter;  // owned by the window
    std::unique_ptr<platform::Surface> backBuffer;
    std::unique_ptr<platform::DepthBuffer> depthBuffer;
    std::unique_ptr<CD3DGraphics> renderer;
    bool displayReady = false;
};

DisplayContext& Display();
CD3DGraphics* Renderer();

// Sets up the display for the window and its client size: presenter, back buffer, depth
// buffer, renderer with its ambient light. A failure shows "Failed!" / "DirectX" and
// leaves displayReady false. The screen elements and status text are cleared by the
// caller first (the screen library sits above this one).
void CreateDisplayDevice(QWidget* window, int width, int height);

// The same display without a window: back buffer, depth buffer and renderer with its
// ambient light, for the command line, tests and benchmarks. Replaces any display.
void CreateOffscreenDisplay(int width, int height);

// Releases the renderer, the buffers and the presenter (the main window is going away).
void ReleaseDisplayDevice();

// -1 on a one-monitor system (name "DISPLAY", the whole screen); the number (from 1) of
// the monitor that holds the window's client area alone; 0 when none or several do.
int FindWindowMonitor(QWidget* window, std::string* name, MonitorRect* rect);

// The screen that stands for the window's display driver: the primary screen on a
// one-monitor system or when FindWindowMonitor gives 0, else the screen of that name.
QScreen* CreateDirectDrawForWindow(QWidget* window);

struct PixelFormat {
    int bitsPerPixel = 0;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    int redShift = 0, greenShift = 0, blueShift = 0;  // zero bits below the mask
    int redLoss = 0, greenLoss = 0, blueLoss = 0;     // 8 minus the bits of the mask
};

// False without a surface or for a format with a zero mask.
bool ReadPixelFormat(const platform::Surface* surface, PixelFormat& format);

// The renderer's part of a frame, called after the back buffer was filled: redraw the
// whole viewport, clear depth only, render.
void DrawRendererView();

}  // namespace render
