#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace platform {

class Surface;

// Shows the composed frames in the main window's client area, standing in for the primary
// surface. The screen keeps its proportions at any window size: it is shown as large as
// fits (platform/display/ScreenFit), centred, with a letterbox in the given colour. It
// covers the client area but lets mouse events through to the window, which keeps its own
// record of them. It keeps the last frame presented, so the window repaints it (after
// being uncovered or resized) without a new frame.
class Presenter : public QWidget {
    Q_OBJECT
public:
    // screenWidth by screenHeight is the screen's own size; frames may be a whole multiple.
    Presenter(QWidget* window, int screenWidth, int screenHeight, QColor letterbox);

    // Takes the frame and shows it now (paints before it returns).
    void Present(const Surface& frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QImage& ShownFrame(QSize size);

    int m_screenWidth, m_screenHeight;
    QColor m_letterbox;
    QImage m_frame;  // the last frame presented, as it came
    QImage m_shown;  // that frame at the size it is shown
};

}  // namespace platform
