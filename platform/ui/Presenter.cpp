/*
 * Draws the latest composed frame into a child widget that covers its parent window's client area,
 * with the remainder letterboxed. Present converts a 16-bit RGB surface into a 32-bit image kept
 * in m_frame and repaints at once. paintEvent asks FitScreen where the screen goes in device
 * pixels and draws a scaled copy from ShownFrame, which caches it in m_shown until the size or the
 * frame changes. The event filter on the parent keeps the geometry in step when the window is
 * resized.
 */
#include "platform/ui/Presenter.h"

#include "platform/display/ScreenFit.h"
#include "platform/display/Surface.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace platform {

Presenter::Presenter(QWidget* window, int screenWidth, int screenHeight, QColor letterbox)
    : QWidget(window)
    , m_screenWidth(screenWidth)
    , m_screenHeight(screenHeight)
    , m_letterbox(letterbox)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (window) {
        setGeometry(window->contentsRect());
        window->installEventFilter(this);
    }
    show();
}

bool Presenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->contentsRect());
    return QWidget::eventFilter(watched, event);
}

void Presenter::Present(const Surface& frame)
{
    if (frame.IsEmpty())
        return;
    // Copied: the back buffer is drawn into between frames (the save captures in it).
    m_frame = QImage(reinterpret_cast<const uchar*>(frame.Pixels()), frame.Width(), frame.Height(), frame.Width() * 2,
                     QImage::Format_RGB16)
                  .convertToFormat(QImage::Format_RGB32);
    // Dropping the cached scaled copy makes ShownFrame scale the new frame on the next paint
    // instead of showing the old one.
    m_shown = QImage();
    if (isVisible())
        repaint();
}

// A whole multiple of the frame is grown pixel for pixel; any other size is smoothed.
const QImage& Presenter::ShownFrame(QSize size)
{
    if (m_shown.size() == size || m_frame.isNull())
        return m_shown.isNull() ? m_frame : m_shown;
    if (m_frame.size() == size)
        return m_frame;
    // A 320x240 frame shown at 960x720 divides evenly by 3 on both axes, so it is grown pixel for
    // pixel; at 960x700 the height does not divide and it is smoothed; at 640x720 the factors
    // differ (2 and 3) and it is smoothed.
    const bool whole = size.width() % m_frame.width() == 0 && size.height() % m_frame.height() == 0
        && size.width() / m_frame.width() == size.height() / m_frame.height();
    m_shown = m_frame.scaled(size, Qt::IgnoreAspectRatio, whole ? Qt::FastTransformation : Qt::SmoothTransformation);
    return m_shown;
}

void Presenter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Sizes are worked out in device pixels so the frame is scaled once, to the physical
    // resolution; at ratio 2 a 400x300 widget is 800x600 device pixels.
    const qreal ratio = devicePixelRatioF();
    const int deviceWidth = int(std::lround(width() * ratio));
    const int deviceHeight = int(std::lround(height() * ratio));
    const ScreenFit fit = FitScreen(m_screenWidth, m_screenHeight, deviceWidth, deviceHeight);
    const QRectF shown(fit.left / ratio, fit.top / ratio, fit.width / ratio, fit.height / ratio);
    // With a full fit and a frame present, the image covers the widget and no letterbox is
    // painted.
    if (fit.width != deviceWidth || fit.height != deviceHeight || m_frame.isNull()) {
        QRegion letterbox(rect());
        letterbox -= shown.toAlignedRect();
        for (const QRect& part : letterbox)
            painter.fillRect(part, m_letterbox);
    }
    if (m_frame.isNull())
        return;
    // shown is in the widget's pixels; at the device's ratio it spans the image exactly.
    painter.drawImage(shown, ShownFrame({fit.width, fit.height}));
}

}  // namespace platform

#include "moc_Presenter.cpp"
