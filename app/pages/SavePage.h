#pragma once

#include "app/pages/WizardPage.h"

namespace app {

// Step 6: the save, which writes the painting's object file and returns to the start screen.
class SavePage : public WizardPage {
public:
    explicit SavePage(PageHost& host);
    void Tick() override;

private:
    void OnSave();
    void RunSave();
};

}  // namespace app
