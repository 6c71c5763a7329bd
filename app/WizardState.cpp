/*
 * Sets a catalog's title and description, each first passed through the painting module's stored
 * form.
 */
#include "app/WizardState.h"

namespace app {

void SetCatalogTitle(CatalogInfo& catalog, const std::string& title) { catalog.title = painting::StoredTitle(title); }

void SetCatalogDescription(CatalogInfo& catalog, const std::string& description)
{
    catalog.description = painting::StoredDescription(description);
}

}  // namespace app
