#pragma once

// Where a screen of fixed size shows in a window of any size: as large as fits with its
// proportions kept, centred, the rest letterboxed. All sizes in device pixels.

namespace platform {

struct ScreenFit {
    double scale = 1;  // shown pixels per screen pixel
    // The whole factor frames are composed at: the scale rounded up, at least 1. Shown at a
    // whole scale a frame is copied pixel for pixel; otherwise it is smoothly shrunk.
    int factor = 1;
    int left = 0, top = 0, width = 0, height = 0;  // the shown rectangle in the window
};

// A scale within 3 % above a whole number is taken as that number: a maximized window a
// few pixels larger than twice the screen shows it crisp, with a slightly wider letterbox.
ScreenFit FitScreen(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

struct ScreenPoint {
    int x = 0, y = 0;
};
// The screen pixel under window position (x, y); outside the shown rectangle the result
// lies outside the screen.
ScreenPoint ToScreen(const ScreenFit& fit, double x, double y);

}  // namespace platform
