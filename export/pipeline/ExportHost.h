#pragma once

#include <optional>
#include <string>

// What the save needs from a window, or from whatever stands in for one: the wizard shows
// real dialogs and presents the captured views; the command line answers with the file
// it was given and writes messages to the error stream.

namespace exporter {

class ExportHost {
public:
    virtual ~ExportHost() = default;

    // The save-as dialog: ".iff" added when the name has no extension, the user asked
    // before an existing file is replaced, the filter "The Nimos objects (*.iff)", opening in
    // the current folder. The chosen full path, or nothing when cancelled.
    virtual std::optional<std::string> AskSavePath() = 0;

    // The user chose a file: the save counts as confirmed from here on, even if a later
    // step fails.
    virtual void OnFileChosen() { }

    // A message box with an OK button and no owner window.
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;

    // The back buffer holds a freshly rendered view of the capture: show it.
    virtual void PresentView() = 0;
};

}  // namespace exporter
