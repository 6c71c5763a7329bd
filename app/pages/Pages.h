#pragma once

#include "app/pages/Step.h"
#include "app/pages/WizardPage.h"

#include <memory>

namespace app {

// The page of each step.
std::unique_ptr<WizardPage> MakePage(Step step, PageHost& host);

}  // namespace app
