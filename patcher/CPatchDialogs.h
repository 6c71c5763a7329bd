#pragma once

#include <memory>

#include "PatchView.h"

class CProgressDlg;
class QWidget;

// Shows the patch's progress and messages in the patcher's own dialogs.
class CPatchDialogs : public PatchView {
public:
    explicit CPatchDialogs(QWidget* owner);
    ~CPatchDialogs() override;

    void ShowProgress(const QString& message) override;
    void SetProgressRange(int maximum) override;
    void StepProgress() override;
    void CloseProgress() override;
    void ShowMessage(const QString& title, const QString& text) override;

private:
    QWidget* m_owner;
    std::unique_ptr<CProgressDlg> m_progress;
};
