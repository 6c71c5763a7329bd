/*
 * Paints dialogs with the shared dark background and white window text. An application-wide event
 * filter catches each dialog's Polish event and applies the palette there, skipping the main
 * window's class and file dialogs.
 */
#include "app/DialogColours.h"

#include "app/CEaselwrightDlg.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QPalette>

namespace app {

void ApplyDialogColours(QWidget& dialog)
{
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, kDialogBackground);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
}

void DialogColours::Install()
{
    // Install runs once and does nothing before a QApplication exists, so a second call never
    // stacks a second filter.
    if (m_installed || !qApp)
        return;
    qApp->installEventFilter(this);
    m_installed = true;
}

bool DialogColours::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && !qobject_cast<CEaselwrightDlg*>(dialog) && !qobject_cast<QFileDialog*>(dialog))
            ApplyDialogColours(*dialog);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace app
