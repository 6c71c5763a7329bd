#pragma once

#include "app/pages/WizardPage.h"

#include <filesystem>
#include <vector>

namespace exporter {
struct ExportOutcome;
}

namespace app {

// Where the save dialog opens when the game is not known (documents, pictures, home): never
// the program folder.
std::vector<std::filesystem::path> UserFolders();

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
