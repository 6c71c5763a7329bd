#pragma once

#include <QDialog>

class QLabel;

// The patcher's message box: a picture on the left, the message, one OK button.
class CMessageDlg : public QDialog {
    Q_OBJECT
public:
    CMessageDlg(const QString& title, const QString& message, QWidget* parent = nullptr);

    QString Message() const;

public slots:
    void accept() override;

private:
    QLabel* m_message;
};
