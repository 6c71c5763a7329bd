#pragma once

#include <QDialog>

// Asks before the program ends with a painting not yet saved. Accepted means exit.
class CQuitProgram : public QDialog {
    Q_OBJECT

public:
    explicit CQuitProgram(QWidget* parent = nullptr);

public slots:
    void accept() override;
    void reject() override;
};
