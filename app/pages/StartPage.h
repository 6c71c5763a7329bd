#pragma once

#include "app/pages/WizardPage.h"

namespace app {

// The start screen: About, My Paintings and Start.
class StartPage : public WizardPage {
public:
    explicit StartPage(PageHost& host);
    void Tick() override;

private:
    void OnAbout();
    void OnMyPaintings();
};

}  // namespace app
