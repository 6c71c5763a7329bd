/*
 * Draws a push button from up to four resource images picked by its state. It falls back to the up
 * image, and then to Qt's own drawing.
 */
#include "app/CBitmapButton.h"

#include "platform/resources/Resources.h"

#include <QPainter>

namespace app {

namespace {

QImage Face(const QString& caption, char letter)
{
    // Caption "Help" with 'D' asks for the resource "HELPD".
    return platform::ResourceImage((caption.toUpper() + QLatin1Char(letter)).toStdString());
}

}  // namespace

CBitmapButton::CBitmapButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
    , m_up(Face(caption, 'U'))
    , m_down(Face(caption, 'D'))
    , m_focused(Face(caption, 'F'))
    , m_disabled(Face(caption, 'X'))
{
    setFocusPolicy(Qt::StrongFocus);
    resize(sizeHint());
}

// Without an up image, the standard size applies.
QSize CBitmapButton::sizeHint() const { return m_up.isNull() ? QPushButton::sizeHint() : m_up.size(); }

void CBitmapButton::paintEvent(QPaintEvent* event)
{
    const QImage* face = &m_up;
    // Disabled wins over pressed, and pressed over focused.
    if (!isEnabled())
        face = &m_disabled;
    else if (isDown())
        face = &m_down;
    else if (hasFocus())
        face = &m_focused;
    if (face->isNull())
        face = &m_up;
    if (face->isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), *face);
}

}  // namespace app

#include "moc_CBitmapButton.cpp"
