#include "app/pages/WizardPage.h"

namespace app {

WizardPage::WizardPage(PageHost& host, PageLayout layout)
    : m_host(host)
    , m_layout(std::move(layout))
{
}

}  // namespace app
