#pragma once

#include "export/pipeline/ExportHost.h"

namespace exporter {

// The save-as dialog and message boxes of the platform (no owner window), and every
// captured view presented in the main window as the screen presents a frame.
class WindowExportHost : public ExportHost {
public:
    std::optional<std::string> AskSavePath() override;
    void ShowMessage(const std::string& text, const std::string& caption) override;
    void PresentView() override;
};

// The dialog's filter as the user sees it.
inline constexpr char kObjectFileFilter[] = "Object Files (*.iff)";

}  // namespace exporter
