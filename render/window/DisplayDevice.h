#pragma once

#include "platform/ui/Presenter.h"
#include "render/Scene.h"

#include <QColor>
#include <QPointer>

#include <memory>
#include <string>

class QScreen;
class QWidget;

namespace render {

struct MonitorRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The display of the main window: the presenter standing in for the primary surface and
// the scene (renderer, back buffer of the client size, depth buffer). The window owns it.
struct DisplayContext {
    QWidget* window = nullptr;
    int width = 0;
    int height = 0;
    std::string monitorName;
    MonitorRect monitorRect;
    int originX = 0, originY = 0;  // top-left of the monitor in desktop coordinates
    QScreen* screen = nullptr;
    QPointer<platform::Presenter> presenter;  // owned by the window
    std::unique_ptr<Scene> scene;
    bool displayReady = false;
};

// What the window shows when the display cannot be set up.
inline constexpr char kDisplayFailureText[] = "Failed!";
inline constexpr char kDisplayFailureCaption[] = "DirectX";

// Sets up the display for the window and its client size: presenter (the screen shown in the
// window at any size, letterboxed in the given colour) and scene. False when
// no screen stands for the window or the size is empty; displayReady stays false then.
// The screen elements and status text are cleared by the caller first (the screen library
// sits above this one).
bool CreateDisplayDevice(DisplayContext& display, QWidget* window, int width, int height,
                         QColor letterbox = Qt::black);

// Releases the scene and the presenter (the main window is going away).
void ReleaseDisplayDevice(DisplayContext& display);

// -1 on a one-monitor system (name "DISPLAY", the whole screen); the number (from 1) of
// the monitor that holds the window's client area alone; 0 when none or several do.
int FindWindowMonitor(QWidget* window, std::string* name, MonitorRect* rect);

// The screen that stands for the window's display driver: the primary screen on a
// one-monitor system or when FindWindowMonitor gives 0, else the screen of that name.
QScreen* CreateDirectDrawForWindow(QWidget* window);

}  // namespace render
