#pragma once

#include "app/CEaselwrightDlg.h"
#include "screen/ElementId.h"
#include "screen/Screen.h"

#include <QTest>

// A left click in the middle of a screen element, then one timer tick: how the soak and
// the screenshot drivers press the wizard's buttons.
inline void ClickElement(CEaselwrightDlg& dialog, screen::ElementId id)
{
    const screen::ScreenElement& e = dialog.Screen().Element(id);
    QTest::mouseClick(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(e.x + e.width / 2, e.y + e.height / 2));
    dialog.Tick();
}
