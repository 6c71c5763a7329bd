#include "app/WizardState.h"

namespace app {

WizardState& Wizard()
{
    static WizardState state;
    return state;
}

void SetCatalogTitle(const std::string& title) { Wizard().catalog.title = title.substr(0, 51); }

void SetCatalogDescription(const std::string& description)
{
    Wizard().catalog.description = description.substr(0, 299);
}

}  // namespace app
