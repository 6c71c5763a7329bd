#include "export/window/WindowExportHost.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "screen/Screen.h"

namespace exporter {

std::optional<std::string> WindowExportHost::AskSavePath()
{
    return platform::AskSaveFileName(
        {nullptr, kObjectFileFilter, "iff", m_start.folder, m_start.fileName, m_start.note, m_start.places});
}

// The screen first: after a capture the window shows the last captured view on black.
void WindowExportHost::ShowMessage(const std::string& text, const std::string& caption)
{
    m_screen.DrawScreen();
    m_screen.PresentScreen();
    platform::ShowMessage({nullptr, text, caption});
}

void WindowExportHost::PresentView() { m_screen.PresentScreen(); }

}  // namespace exporter
