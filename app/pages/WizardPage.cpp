#include "app/pages/WizardPage.h"

#include "screen/Screen.h"

namespace app {

WizardPage::WizardPage(PageHost& host, PageLayout layout)
    : m_host(host)
    , m_layout(std::move(layout))
{
}

void WizardPage::Leave()
{
    for (screen::ElementId id : m_layout.shown)
        m_host.Screen().Hide(id);
    m_host.Screen().Hide(m_layout.easel);
}

}  // namespace app
