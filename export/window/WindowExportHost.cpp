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

void WindowExportHost::ShowMessage(const std::string& text, const std::string& caption)
{
    platform::ShowMessage({nullptr, text, caption});
}

void WindowExportHost::PresentView() { m_screen.PresentScreen(); }

}  // namespace exporter
