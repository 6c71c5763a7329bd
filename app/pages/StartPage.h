#pragma once

#include "app/pages/WizardPage.h"

namespace app {

// The start screen: About and Start.
class StartPage : public WizardPage {
public:
    explicit StartPage(PageHost& host);
    void Tick() override;

private:
    void OnAbout();
};

}  // namespace app
