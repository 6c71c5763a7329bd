#pragma once

#include "app/pages/ReleaseRow.h"
#include "screen/ElementId.h"
#include "screen/ScreenElements.h"

#include <span>

class QKeyEvent;

namespace platform {
struct InputState;
}
namespace screen {
class Screen;
}

// What the main window's mouse and key events mean: which release row a left-button
// release or a key presses, and which keys have a job rather than flipping the tips.

namespace app {

class WizardPage;

// Keys that never reached the window on the original desktop: modifiers alone, the menu
// keys, and every key while Alt is held (Alt+F4 among them).
bool IsSystemKey(const QKeyEvent& event);
// Enter and keypad Enter: the step's forward button.
bool IsForwardKey(int key);
// Keys with a job wherever they are pressed, and the arrows where the page uses them.
bool HasJob(int key, const WizardPage& page);

// A press counts only where it started: the button went down and came up on the element
// (a drag that ends over a button does not press it).
bool PressedOn(const screen::Screen& screen, screen::ElementId id, screen::Point pressedAt);

// The first row whose element the press started and ended on (or any click while the Up
// arrow is held, for the rows that take it) and whose condition holds; null for none.
const ReleaseRow* RowForRelease(std::span<const ReleaseRow> rows, const screen::Screen& screen,
                                const platform::InputState& input, screen::Point pressedAt);
// The row Enter (the forward row, which the held Up arrow also triggers) or Backspace (Back)
// presses; null for other keys and where the step has no such row.
const ReleaseRow* RowForKey(std::span<const ReleaseRow> rows, int key);

}  // namespace app
