#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

// "Patching...": a message above a progress bar, shown without blocking the patch.
class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    explicit CProgressDlg(QWidget* parent = nullptr);

    void SetMessage(const QString& text);
    void SetRange(int maximum);
    void StepIt();

    QString Message() const;
    int Value() const;
    int Maximum() const;

private:
    void KeepPainted();

    QLabel* m_message;
    QProgressBar* m_bar;
    QElapsedTimer m_sincePaint;
};
