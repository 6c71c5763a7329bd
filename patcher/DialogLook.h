#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QSize>

class QWidget;

// Every dialog of the patcher: dark blue with white text.
inline const QColor kDialogBackground{0, 80, 143};
inline const QColor kDialogText{255, 255, 255};

QPalette DialogPalette();
QFont DialogFont(int pointSize);

// Gives a dialog the patcher's colours and its font of `pointSize`.
void ApplyDialogLook(QWidget& dialog, int pointSize);

// Dialog units measured in the widget's font, as dialog templates are laid out: a quarter of
// the average character width across, an eighth of the character height down.
QSize DialogUnitsToPixels(const QWidget& widget, int across, int down);

// Waits `milliseconds` while windows keep painting and sounds keep playing; input waits too.
void Pause(int milliseconds);
