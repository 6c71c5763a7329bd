#pragma once

#include "app/pages/WizardPage.h"

#include <string>

namespace exporter {
struct ExportOutcome;
}

namespace game {
struct GameChoice;
}

namespace app {

// What "Painting saved" says of the file at `path`: whether the game will show it, and in which
// installation when there are several; `switched` when the save made that one the choice.
std::string SavedMessage(const std::string& path, const game::GameChoice& game, bool switched);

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
