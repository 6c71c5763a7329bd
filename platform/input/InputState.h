#pragma once

#include <set>

namespace platform {

// What the user holds down and where the cursor is, as the main window last saw it in its
// own key and mouse events. Key auto-repeat never counts as a release.
struct InputState {
    std::set<int> keysDown;  // Qt::Key values
    bool leftButtonDown = false;
    int cursorX = -1;  // client coordinates of the last mouse event
    int cursorY = -1;

    bool IsKeyDown(int key) const { return keysDown.count(key) != 0; }
};

}  // namespace platform
