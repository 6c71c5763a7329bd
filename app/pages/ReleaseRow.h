#pragma once

#include "screen/ElementId.h"

#include <functional>

// One row of the left-button release table: where a release acts, what the user sees
// first and what it does. A page lists its rows in the order they are tried.

namespace app {

// The wait after a button's pressed image is shown.
constexpr int kPressMilliseconds = 250;

// What the user sees before the action runs.
enum class Feedback {
    None,   // nothing
    Click,  // the click sound and the wait
    Press,  // the click, the pressed image shown and drawn, the wait; the button is up again
            // before the action
    Hold,   // the same, but the pressed image stays while the action runs (a dialog or the
            // save runs under it) and the action puts the button up
};

struct ReleaseRow {
    screen::ElementId hit, lastHit;  // the cursor is in one of the elements hit..lastHit
    Feedback feedback;
    screen::ElementId pressed;    // the pressed image of Press and Hold
    int wait;                     // milliseconds after the feedback
    bool upArrowToo;              // a click anywhere with the Up arrow held acts as well
    std::function<bool()> when;   // a further condition, or none
    std::function<void()> action;
};

}  // namespace app
