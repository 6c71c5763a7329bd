#pragma once

#include "app/pages/WizardPage.h"

namespace exporter {
struct ExportOutcome;
}

namespace app {

// Step 6: the save, which writes the painting's object file and returns to the start screen.
class SavePage : public WizardPage {
public:
    explicit SavePage(PageHost& host);

private:
    void OnSave();
    exporter::ExportOutcome RunSave();
    void TellSaved(const std::string& path);
};

}  // namespace app
