#pragma once

#include "app/pages/ReleaseRow.h"
#include "screen/ElementId.h"
#include "platform/display/ScreenFit.h"
#include "screen/ScreenElements.h"

#include <span>

class QKeyEvent;
class QPointF;
class QWidget;

namespace platform {
struct InputState;
}
namespace screen {
class Screen;
}

// What the main window's mouse and key events mean: which release row a left-button
// release or a key presses. Keys do what the step shows: Enter the forward button,
// Backspace Back, Left and Right the style arrows of step 1; only the key Gilo's tip names
// shows or hides him.

namespace app {

// The screen pixel under a position in the window (its own pixels), wherever and at
// whatever size the window shows the screen; pages work in screen pixels only.
screen::Point ToScreenPoint(const QWidget& window, const QPointF& position);
// Where the window shows the screen, in its device pixels.
platform::ScreenFit WindowFit(const QWidget& window);

// Keys that never reached the window on the original desktop: modifiers alone, the menu
// keys, and every key while Alt is held (Alt+F4 among them).
bool IsSystemKey(const QKeyEvent& event);
// Enter and keypad Enter: the step's forward button.
bool IsForwardKey(int key);
// The key that shows or hides Gilo, as his tip says.
bool IsTipsKey(int key);

// A press counts only where it started: the button went down and came up on the element
// (a drag that ends over a button does not press it).
bool PressedOn(const screen::Screen& screen, screen::ElementId id, screen::Point pressedAt);

// The first row whose element the press started and ended on (or any click while the Up
// arrow is held, for the rows that take it) and whose condition holds; null for none.
const ReleaseRow* RowForRelease(std::span<const ReleaseRow> rows, const screen::Screen& screen,
                                const platform::InputState& input, screen::Point pressedAt);
// The row Enter (the forward row, which the held Up arrow also triggers), Backspace (Back) or
// Left and Right (the style arrows) press; null for other keys and where the step has no
// such row.
const ReleaseRow* RowForKey(std::span<const ReleaseRow> rows, int key);

}  // namespace app
