#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QProgressBar;

// The modeless "Loading JPEG" window shown while a decoded picture is copied: a centred
// message over a progress bar, no buttons.

namespace picture {

class CJPEGProgress : public QDialog {
    Q_OBJECT
public:
    explicit CJPEGProgress(QWidget* parent);

    void SetMessage(const QString& text);
    void SetRange(int maximum);
    // For a load that cannot tell how far it is: the bar moves to and fro.
    void SetBusy();
    // Moves the bar on by `steps`; it stays at the end once there.
    void Advance(int steps);

    QLabel* Message() const { return m_message; }
    QProgressBar* Bar() const { return m_bar; }

private:
    QLabel* m_message;
    QProgressBar* m_bar;
    int m_maximum = 1;
    int64_t m_value = 0;
};

}  // namespace picture
