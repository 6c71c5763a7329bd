#include "app/DialogColours.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace app {

namespace {
bool g_coloursSet = false;
}

void SetDialogColours() { g_coloursSet = true; }

void ApplyDialogColours(QWidget& dialog)
{
    if (!g_coloursSet)
        return;
    QPalette palette = dialog.palette();
    const QColor background(0, 80, 143);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
}

}  // namespace app
