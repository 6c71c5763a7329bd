#pragma once

#include <QWidget>

namespace platform {

class Surface;

// Shows the back buffer in the main window's client area, standing in for the primary
// surface. It covers the client area but lets mouse events through to the window, which
// keeps its own record of them.
class Presenter : public QWidget {
    Q_OBJECT
public:
    Presenter(QWidget* window, const Surface* backBuffer);

    // Copies the back buffer into the window now (paints before it returns).
    void Present();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Surface* m_backBuffer;
};

}  // namespace platform
