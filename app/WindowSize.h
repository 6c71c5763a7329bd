#pragma once

// The main window's size as the user left it, in the per-user settings (section "Window"),
// in the window's own pixels; its size when not maximized is kept beside the flag.

#include "screen/ScreenElements.h"

namespace app {

struct WindowSize {
    int width = screen::kScreenSize.width;
    int height = screen::kScreenSize.height;
    bool maximized = false;
};

// The default (the screen's own size) for what is missing or not a positive number.
WindowSize ReadWindowSize();
bool WriteWindowSize(const WindowSize& size);

}  // namespace app
