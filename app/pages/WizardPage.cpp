#include "app/pages/WizardPage.h"

namespace app {

WizardPage::WizardPage(PageHost& host, PageLayout layout)
    : m_host(host)
    , m_layout(std::move(layout))
{
}

std::string WizardPage::StatusText() const
{
    return m_statusNote.empty() ? std::string(m_layout.title) : std::string(m_layout.title) + "  " + m_statusNote;
}

}  // namespace app
