/*
 * Turns the main window's raw input into wizard actions. Positions become screen pixels through
 * the fit of the fixed screen size into the window's device pixels, and releases or keys are
 * matched against the current page's release rows. Both finders walk the rows in order and return
 * the first whose trigger fires and whose optional condition holds.
 */
#include "app/InputRouting.h"

#include "app/AssistantTips.h"
#include "platform/input/InputState.h"
#include "screen/Screen.h"

#include <QKeyEvent>
#include <QPointF>
#include <QWidget>

#include <cmath>

namespace app {

platform::ScreenFit WindowFit(const QWidget& window)
{
    const qreal ratio = window.devicePixelRatioF();
    // The window size is scaled by the device pixel ratio and rounded: at ratio 1.5 a
    // 1001-pixel-wide window gives 1501.5, so it fits into 1502 device pixels.
    return platform::FitScreen(screen::kScreenSize.width, screen::kScreenSize.height,
                               int(std::lround(window.width() * ratio)), int(std::lround(window.height() * ratio)));
}

screen::Point ToScreenPoint(const QWidget& window, const QPointF& position)
{
    const qreal ratio = window.devicePixelRatioF();
    // The position is scaled by the same ratio, so it lands in the same device-pixel space as the
    // fit.
    const platform::ScreenPoint at = platform::ToScreen(WindowFit(window), position.x() * ratio, position.y() * ratio);
    return {at.x, at.y};
}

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

static_assert(kTipsKey == Qt::Key_Space);
bool IsTipsKey(int key) { return key == kTipsKey; }

bool PressedOn(const screen::Screen& screen, screen::ElementId id, screen::Point pressedAt)
{
    // HitElement is tested without a point and HitElementAt at the press position, so the element
    // must contain both.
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
        // Elements from hit through lastHit are tried by index, stopping at the first hit; a held
        // Up arrow on a row that takes it skips the loop.
        for (int id = screen::Index(row.hit); id <= screen::Index(row.lastHit) && !hit; ++id)
            hit = PressedOn(screen, screen::IdAt(id), pressedAt);
        if (hit && (!row.when || row.when()))
            return &row;
    }
    return nullptr;
}

const ReleaseRow* RowForKey(std::span<const ReleaseRow> rows, int key)
{
    struct KeyButton {
        int key;
        screen::ElementId button;
    };
    static constexpr KeyButton kKeyButtons[] = {
        {Qt::Key_Backspace, screen::ElementId::BackUp},
        {Qt::Key_Left, screen::ElementId::StyleLeft},
        {Qt::Key_Right, screen::ElementId::StyleRight},
    };
    for (const ReleaseRow& row : rows) {
        // Enter counts only for rows that take the Up arrow, which makes it the forward row;
        // Backspace and the arrow keys match a row by its first hit element alone.
        bool pressed = IsForwardKey(key) && row.upArrowToo;
        for (const KeyButton& pair : kKeyButtons)
            pressed = pressed || (key == pair.key && row.hit == pair.button);
        if (pressed && (!row.when || row.when()))
            return &row;
    }
    return nullptr;
}

}  // namespace app
