#pragma once

#include <QImage>
#include <QPushButton>

// A push button drawn entirely from four bitmaps named after it: up, down, focused, disabled.
class CBitmapButton : public QPushButton {
    Q_OBJECT
public:
    // `name` is the button's text as the bitmaps spell it, for example "OK" or "CANCEL".
    CBitmapButton(const QString& name, const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_up;
    QImage m_down;
    QImage m_focused;
    QImage m_disabled;
};
