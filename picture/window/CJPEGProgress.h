#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

// The modeless "Loading JPEG" window shown while a picture loads: a centred message over a
// progress bar, and Cancel (Escape and the close box cancel too).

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
    QPushButton* CancelButton() const { return m_cancel; }

    // Whether the user cancelled; the window is hidden then. Once the picture is being
    // stored, Cancel is no longer offered.
    bool Cancelled() const { return m_cancelled; }
    void OfferCancel(bool offered);

signals:
    void cancelled();

public slots:
    void reject() override;

private:
    QLabel* m_message;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    bool m_cancelled = false;
    int m_maximum = 1;
    int64_t m_value = 0;
};

}  // namespace picture
