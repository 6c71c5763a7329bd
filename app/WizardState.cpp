#include "app/WizardState.h"

namespace app {

namespace {
constexpr size_t kTitleLimit = 51;
constexpr size_t kDescriptionLimit = 299;
}  // namespace

void SetCatalogTitle(CatalogInfo& catalog, const std::string& title) { catalog.title = title.substr(0, kTitleLimit); }

void SetCatalogDescription(CatalogInfo& catalog, const std::string& description)
{
    catalog.description = description.substr(0, kDescriptionLimit);
}

}  // namespace app
