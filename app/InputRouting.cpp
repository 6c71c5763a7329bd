#include "app/InputRouting.h"

#include "app/pages/WizardPage.h"
#include "platform/input/InputState.h"
#include "screen/Screen.h"

#include <QKeyEvent>

namespace app {

bool IsSystemKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Menu:
    case Qt::Key_F10: return true;
    default: return event.modifiers().testFlag(Qt::AltModifier);
    }
}

bool IsForwardKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Escape closes the window, F1 opens the readme, Enter and Backspace press the step's
// buttons and the arrows move the crop frame or turn the preview. Flipping the tips as well
// would make the assistant flicker while the user works.
bool HasJob(int key, const WizardPage& page)
{
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_F1:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace: return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return page.UsesArrowKeys();
    default: return false;
    }
}

bool PressedOn(const screen::Screen& screen, screen::ElementId id, screen::Point pressedAt)
{
    return screen.HitElement(id) && screen.HitElementAt(id, pressedAt);
}

// Hit tests ignore visibility and several buttons share one rectangle (Start, Next and Save;
// About and Back; Load Picture, Color and Catalog Info; Autoresize and Texture): only the
// current page's rows are tried, in its order.
const ReleaseRow* RowForRelease(std::span<const ReleaseRow> rows, const screen::Screen& screen,
                                const platform::InputState& input, screen::Point pressedAt)
{
    for (const ReleaseRow& row : rows) {
        bool hit = row.upArrowToo && input.IsKeyDown(Qt::Key_Up);
        for (int id = screen::Index(row.hit); id <= screen::Index(row.lastHit) && !hit; ++id)
            hit = PressedOn(screen, screen::IdAt(id), pressedAt);
        if (hit && (!row.when || row.when()))
            return &row;
    }
    return nullptr;
}

const ReleaseRow* RowForKey(std::span<const ReleaseRow> rows, int key)
{
    for (const ReleaseRow& row : rows) {
        const bool forward = IsForwardKey(key) && row.upArrowToo;
        const bool back = key == Qt::Key_Backspace && row.hit == screen::ElementId::BackUp;
        if ((forward || back) && (!row.when || row.when()))
            return &row;
    }
    return nullptr;
}

}  // namespace app
