#include "export/window/WindowExportHost.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "screen/Screen.h"

namespace exporter {

std::optional<std::string> WindowExportHost::AskSavePath()
{
    // Opens in the current folder, which the main window has set to the destination.
    return platform::AskSaveFileName({nullptr, kObjectFileFilter, "iff", ""});
}

void WindowExportHost::ShowMessage(const std::string& text, const std::string& caption)
{
    platform::ShowMessage({nullptr, text, caption});
}

void WindowExportHost::PresentView() { m_screen.PresentScreen(); }

}  // namespace exporter
