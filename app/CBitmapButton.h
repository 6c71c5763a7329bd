#pragma once

#include <QImage>
#include <QPushButton>

namespace app {

// An owner-drawn push button whose four faces are bitmap resources named after its caption
// plus U (up), D (pressed), F (focused) or X (disabled). It takes the size of its pictures.
class CBitmapButton : public QPushButton {
    Q_OBJECT

public:
    CBitmapButton(const QString& caption, QWidget* parent);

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

}  // namespace app
