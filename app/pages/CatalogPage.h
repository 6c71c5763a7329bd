#pragma once

#include "app/pages/WizardPage.h"

namespace app {

// Step 5: the catalog title, price and description, edited in the catalog dialog.
class CatalogPage : public WizardPage {
public:
    explicit CatalogPage(PageHost& host);
    void Tick() override;

private:
    void OnCatalogInfo();
};

}  // namespace app
