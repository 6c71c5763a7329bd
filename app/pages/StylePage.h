#pragma once

#include "app/pages/WizardPage.h"

namespace app {

// Step 1: the painting style, chosen with the arrows beside its preview.
class StylePage : public WizardPage {
public:
    explicit StylePage(PageHost& host);
    void Enter() override;
    void Tick() override;

private:
    void ChangeStyle(int delta);
    void ShowChoice();
    void LoadStylePictures();
};

}  // namespace app
