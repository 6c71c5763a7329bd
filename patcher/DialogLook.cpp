/*
 * Gives every patcher dialog one look: a palette of white on dark blue, a Comic-style font at a
 * chosen point size, and a conversion from dialog units to pixels measured in that font. It also
 * provides Pause, which waits on a local event loop so painting and sound go on during the wait.
 */
#include "DialogLook.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QTimer>
#include <QWidget>

QPalette DialogPalette()
{
    QPalette palette;
    // Active and Inactive get the same colours, so a dialog does not change colour when it loses
    // focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, kDialogBackground);
        palette.setColor(group, QPalette::WindowText, kDialogText);
        palette.setColor(group, QPalette::Text, kDialogText);
        palette.setColor(group, QPalette::Base, kDialogBackground.darker(130));
        palette.setColor(group, QPalette::Button, kDialogBackground);
        palette.setColor(group, QPalette::ButtonText, kDialogText);
        palette.setColor(group, QPalette::Highlight, QColor(255, 196, 46));
        palette.setColor(group, QPalette::HighlightedText, kDialogBackground);
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 244, 200));
        palette.setColor(group, QPalette::ToolTipText, kDialogBackground.darker(150));
    }
    // Only the window colours are set for disabled widgets; every other disabled role keeps Qt's
    // defaults.
    palette.setColor(QPalette::Disabled, QPalette::Window, kDialogBackground);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(170, 190, 210));
    return palette;
}

QFont DialogFont(int pointSize)
{
    QFont font;
    // Comic Neue stands in where the first is not installed, with the same shapes.
    font.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")});
    font.setPointSize(pointSize);
    return font;
}

void ApplyDialogLook(QWidget& dialog, int pointSize)
{
    dialog.setPalette(DialogPalette());
    // Without autoFillBackground the palette's Window colour would not be painted behind the
    // children.
    dialog.setAutoFillBackground(true);
    dialog.setFont(DialogFont(pointSize));
}

QSize DialogUnitsToPixels(const QWidget& widget, int across, int down)
{
    const QFontMetrics metrics(widget.font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The alphabet's 52 letters are divided by 26, which gives twice the average width, and then
    // halved with rounding. For example, 520 px gives 20, then (20 + 1) / 2 = 10.
    const int averageWidth = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    // For example, with an average width of 10 and a height of 16, 128 × 123 units become 320 ×
    // 246 pixels; integer division rounds down.
    return {across * averageWidth / 4, down * metrics.height() / 8};
}

void Pause(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    // Timers, painting and audio go on during the wait, but user input events are excluded.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
