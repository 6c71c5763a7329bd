/*
 * Builds the text a wizard step shows and logs: its status title, numbered unless it is the first
 * step, the run-log line for entering it, and the caption for a chosen item.
 */
#include "app/pages/WizardPage.h"

namespace app {

WizardPage::WizardPage(PageHost& host, Step step, PageLayout layout)
    : m_host(host)
    , m_step(step)
    , m_layout(std::move(layout))
{
}

std::string WizardPage::Title() const
{
    if (m_step == kFirstStep)
        return m_layout.heading;
    return "Step " + std::to_string(StepIndex(m_step)) + " of " + std::to_string(kNumberedSteps) + ": "
        + m_layout.heading;
}

std::string WizardPage::LogLine() const
{
    return "Step changed to Step " + std::to_string(StepIndex(m_step)) + ": " + m_layout.name;
}

std::string WizardPage::ChoiceCaption(const std::string& name, int index, int count)
{
    // `index` counts from zero, so index 5 of 9 choices reads "6 of 9".
    return name + "\n" + std::to_string(index + 1) + " of " + std::to_string(count);
}

std::string WizardPage::StatusText() const { return m_statusNote.empty() ? Title() : Title() + "  " + m_statusNote; }

}  // namespace app
