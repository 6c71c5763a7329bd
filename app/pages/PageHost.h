#pragma once

#include "app/DialogRunner.h"
#include "app/pages/ReleaseRow.h"
#include "app/pages/Step.h"
#include "picture/window/LoadPicture.h"

#include <functional>

class QDialog;
class QWidget;

namespace platform {
struct InputState;
}
namespace screen {
class Screen;
}

namespace app {

struct WizardSession;
struct WizardState;
class WindowDisplay;

// What the main window offers its pages: the values they work on, the window's feedback
// and dialogs, and the moves between steps. The window implements it.
class PageHost {
public:
    virtual screen::Screen& Screen() = 0;
    virtual WindowDisplay& Display() = 0;  // the renderer's scene
    virtual const platform::InputState& Input() const = 0;
    virtual WizardState& Wizard() = 0;
    virtual WizardSession& Session() = 0;
    virtual QWidget* Owner() = 0;

    // Applies the current step, draws and presents.
    virtual void Refresh() = 0;
    virtual void DrawAndPresent() = 0;
    virtual void PlayClick() = 0;
    // No redraw from the timer while the work runs (a dialog or the save).
    virtual void WhileBusy(const std::function<void()>& work) = 0;
    virtual void SetBusy(bool busy) = 0;
    virtual int RunDialog(QDialog& dialog) = 0;
    virtual const picture::FileDialogRunner& PictureDialogRunner() const = 0;
    virtual void MarkTipSeen() = 0;
    // Gilo as Preferences has him now.
    virtual void TakePreferences() = 0;

    // Logs the step's "Step changed to" line, or the one given, and applies the step.
    virtual void GoToStep(Step step) = 0;
    virtual void GoToStep(Step step, const char* logLine) = 0;

    // The rows every step after the start screen shares: Gilo, Back and Next.
    virtual ReleaseRow AssistantRow() = 0;
    virtual ReleaseRow BackRow() = 0;
    virtual ReleaseRow NextRow() = 0;

protected:
    ~PageHost() = default;
};

}  // namespace app
