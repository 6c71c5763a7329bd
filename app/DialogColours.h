#pragma once

class QWidget;

namespace app {

// The wizard's own dialogs (catalog, exit confirmation, about, progress) share one dark
// blue look; start-up sets it before the splash and again before the main window.
void SetDialogColours();
void ApplyDialogColours(QWidget& dialog);

}  // namespace app
