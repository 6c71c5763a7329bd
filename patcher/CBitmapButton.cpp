/*
 * Paints a push button from its up, down, focused and disabled bitmaps, each loaded once at
 * construction. The button takes the size of the up bitmap.
 */
#include "CBitmapButton.h"

#include <QPainter>

#include "Artwork.h"

CBitmapButton::CBitmapButton(const QString& name, const QString& text, QWidget* parent)
    : QPushButton(text, parent)
    , m_up(LoadBitmap(name + QLatin1Char('U')))
    , m_down(LoadBitmap(name + QLatin1Char('D')))
    , m_focused(LoadBitmap(name + QLatin1Char('F')))
    , m_disabled(LoadBitmap(name + QLatin1Char('X')))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Fixes the size at the up bitmap's size, or at QPushButton's own hint when that bitmap is
    // null.
    setFixedSize(sizeHint());
}

QSize CBitmapButton::sizeHint() const { return m_up.isNull() ? QPushButton::sizeHint() : m_up.size(); }

void CBitmapButton::paintEvent(QPaintEvent*)
{
    // Precedence is disabled, then pressed, then focused, then up.
    const QImage* face = &m_up;
    if (!isEnabled())
        face = &m_disabled;
    else if (isDown())
        face = &m_down;
    else if (hasFocus())
        face = &m_focused;
    // A face whose bitmap is missing falls back to the up bitmap.
    if (face->isNull())
        face = &m_up;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), *face);
}

#include "moc_CBitmapButton.cpp"
