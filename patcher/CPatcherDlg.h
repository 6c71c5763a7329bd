#pragma once

#include <QDialog>

#include "Patcher.h"

// The main dialog: what the patch will do, OK to patch, Cancel to leave.
class CPatcherDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPatcherDlg(PatchPlaces places, QWidget* parent = nullptr);

public slots:
    void accept() override;
    void reject() override;
    void ShowAbout();

protected:
    // Stands in for the window menu, which the desktop draws and programs cannot extend.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    PatchPlaces m_places;
};
