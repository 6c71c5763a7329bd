#pragma once

#include <QFont>
#include <QRect>

class QDialog;
class QWidget;

// What the wizard's small dialogs share: the dialog colours, the font their templates name,
// and positions given in dialog units.

namespace app {

QFont DialogFont(const char* family, int points);

// Gives a dialog the application's dialog colours and the font of its template.
void ApplyDialogLook(QDialog& dialog, const char* family, int points);

// Dialog units in the widget's font, as dialog templates are laid out: a quarter of the
// average character width across, an eighth of the character height down.
QRect DialogUnits(const QWidget& dialog, int x, int y, int width, int height);

class CBitmapButton;

// A bitmap button of the dialog's template at its place in dialog units, named by its control
// id. The template's OK (control 1) is the default button and accepts; Cancel (control 2)
// rejects.
CBitmapButton* AddDialogButton(QDialog& dialog, const char* caption, int id, QRect units);
CBitmapButton* AddOkButton(QDialog& dialog, QRect units);
CBitmapButton* AddCancelButton(QDialog& dialog, QRect units);

// Sizes a dialog to its template size, grown where a child (a bitmap button keeps its
// picture's size) would otherwise be cut off.
void FitDialog(QDialog& dialog, int widthUnits, int heightUnits);

}  // namespace app
