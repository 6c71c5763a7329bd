#pragma once

#include "export/pipeline/ExportHost.h"

#include <string>
#include <utility>
#include <vector>

namespace screen {
class Screen;
}

namespace exporter {

// The save-as dialog and message boxes of the platform (no owner window), every captured
// view presented in the main window as the screen presents a frame, and the main window's
// save-confirmed flag set as soon as the user has chosen a file.
class WindowExportHost : public ExportHost {
public:
    // Where the save-as dialog opens, the name it suggests and a line it shows; empty
    // texts: the current folder, no name, no line.
    struct DialogStart {
        std::string folder;
        std::string fileName;
        std::string note;
        std::vector<std::string> places;  // offered in the dialog's side bar
    };

    WindowExportHost(screen::Screen& screen, bool& saveConfirmed, DialogStart start = {})
        : m_screen(screen)
        , m_saveConfirmed(saveConfirmed)
        , m_start(std::move(start))
    {
    }

    std::optional<std::string> AskSavePath() override;
    void OnFileChosen() override { m_saveConfirmed = true; }
    void ShowMessage(const std::string& text, const std::string& caption) override;
    void PresentView() override;

private:
    screen::Screen& m_screen;
    bool& m_saveConfirmed;
    DialogStart m_start;
};

// The dialog's filter as the user sees it.
inline constexpr char kObjectFileFilter[] = "The Nimos objects (*.iff)";

}  // namespace exporter
