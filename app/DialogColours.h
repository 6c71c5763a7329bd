#pragma once

#include <QColor>
#include <QObject>

class QWidget;

namespace app {

// The wizard's own dialogs (catalog, exit confirmation, about, progress) share one dark
// blue look: background RGB(0, 80, 143), white text.
void ApplyDialogColours(QWidget& dialog);
inline const QColor kDialogBackground{0, 80, 143};

// Gives every dialog of the application the dialog colours as it is first shown; the main
// window draws its own screen and the file dialogs keep the desktop's look. Start-up
// installs it before the splash and again before the main window; it stays in force while
// the object lives.
class DialogColours : public QObject {
public:
    void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_installed = false;
};

}  // namespace app
