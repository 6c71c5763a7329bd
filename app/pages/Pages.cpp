/*
 * Maps each wizard step to a new page bound to the host; the caller owns the returned page.
 */
#include "app/pages/Pages.h"

#include "app/pages/CatalogPage.h"
#include "app/pages/CropPage.h"
#include "app/pages/FramePage.h"
#include "app/pages/PicturePage.h"
#include "app/pages/SavePage.h"
#include "app/pages/StartPage.h"
#include "app/pages/StylePage.h"

namespace app {

std::unique_ptr<WizardPage> MakePage(Step step, PageHost& host)
{
    switch (step) {
    case Step::Start: return std::make_unique<StartPage>(host);
    case Step::Style: return std::make_unique<StylePage>(host);
    case Step::Picture: return std::make_unique<PicturePage>(host);
    case Step::Crop: return std::make_unique<CropPage>(host);
    case Step::Frame: return std::make_unique<FramePage>(host);
    case Step::Catalog: return std::make_unique<CatalogPage>(host);
    case Step::Save: return std::make_unique<SavePage>(host);
    }
    // Reached only for a Step value outside its enumerators, such as one cast from an out-of-range
    // integer; the caller then gets an empty pointer.
    return nullptr;
}

}  // namespace app
