#pragma once

#include <QString>

// What `Patch` shows the user: the modeless progress dialog and the modal message dialog.
// The program shows real dialogs; tests record the calls.
class PatchView {
public:
    virtual ~PatchView() = default;

    virtual void ShowProgress(const QString& message) = 0;
    virtual void SetProgressRange(int maximum) = 0;
    virtual void StepProgress() = 0;
    virtual void CloseProgress() = 0;
    // Returns when the user has closed the message.
    virtual void ShowMessage(const QString& title, const QString& text) = 0;
};
