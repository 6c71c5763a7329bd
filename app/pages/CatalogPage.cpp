/*
 * Defines step 5, whose one page-specific row opens the catalog dialog on the design's catalog;
 * the assistant, Back and Next rows come from the host, and each tick marks the session as having
 * unsaved work.
 */
#include "app/pages/CatalogPage.h"

#include "app/CCatalogDlg.h"
#include "app/pages/WizardSession.h"
#include "foundation/RunLog.h"
#include "screen/Screen.h"

namespace app {

using enum screen::ElementId;

CatalogPage::CatalogPage(PageHost& host)
    : WizardPage(host, Step::Catalog,
                 {.heading = "Set Catalog Information.",
                  .name = "Set Catalog Info",
                  .tip = "This is the text and price that will appear in the catalog in the game. Be sure to "
                         "choose what you say and how you say it carefully.",
                  .shown = {NextUp, BackUp, CentreWell, CatalogUp},
                  .easel = EaselFinish})
{
    using enum Feedback;
    // The Catalog row uses Hold feedback with no wait before its action.
    constexpr int kNoWait = 0;
    // clang-format off
    m_rows = {
        host.AssistantRow(),
        host.BackRow(),
        host.NextRow(),
        // hit      last hit   feedback pressed      wait     up     when  action
        {CatalogUp, CatalogUp, Hold,    CatalogDown, kNoWait, false, {},   [this] { OnCatalogInfo(); }},
    };
    // clang-format on
}

// Set on every tick, not only on entry.
void CatalogPage::Tick() { m_host.Session().nothingUnsaved = false; }

void CatalogPage::OnCatalogInfo()
{
    foundation::WriteLog("Selecting Catalog Information.");
    const DialogRunner run = [this](QDialog& dialog) { return m_host.RunDialog(dialog); };
    m_host.WhileBusy([&] { EditCatalog(m_host.Wizard().design.catalog, m_host.Owner(), run); });
    // CatalogDown is hidden only once the dialog has returned, and then the page is refreshed.
    m_host.Screen().Hide(CatalogDown);
    m_host.Refresh();
}

}  // namespace app
