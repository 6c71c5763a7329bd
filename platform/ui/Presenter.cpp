#include "platform/ui/Presenter.h"

#include "platform/display/Surface.h"

#include <QImage>
#include <QPainter>

namespace platform {

Presenter::Presenter(QWidget* window, const Surface* backBuffer)
    : QWidget(window)
    , m_backBuffer(backBuffer)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (window)
        setGeometry(window->contentsRect());
    show();
}

void Presenter::Present()
{
    if (isVisible())
        repaint();
}

void Presenter::paintEvent(QPaintEvent*)
{
    if (!m_backBuffer || m_backBuffer->IsEmpty())
        return;
    // Wraps the RGB565 pixels without copying.
    QImage image(reinterpret_cast<const uchar*>(m_backBuffer->Pixels()), m_backBuffer->Width(), m_backBuffer->Height(),
                 m_backBuffer->Width() * 2, QImage::Format_RGB16);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

}  // namespace platform

#include "moc_Presenter.cpp"
