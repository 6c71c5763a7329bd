#pragma once

#include <QDialog>
#include <QTimer>

// The picture shown once at start-up: it closes by itself after a while, or at a click.
class CSplashWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTimerId = 257;
    static constexpr int kShowMilliseconds = 7300;

    explicit CSplashWindow(QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
};
