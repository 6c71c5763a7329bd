#include "app/pages/SavePage.h"

#include "app/pages/WizardSession.h"
#include "export/pipeline/ExportObject.h"
#include "export/window/WindowExportHost.h"
#include "foundation/HostPath.h"
#include "foundation/RunLog.h"
#include "render/CD3DGraphics.h"
#include "screen/Screen.h"

#include <QDir>

namespace app {

using enum screen::ElementId;

SavePage::SavePage(PageHost& host)
    : WizardPage(host, {.title = "Step 6 of 6: Save the painting.",
                        .logLine = "Step changed to Step 6: Save Painting",
                        .tip = "Your painting is now ready for use in The Nimos. Be sure to save it so you can see it "
                               "in the game. Bye now.",
                        .shown = {SaveUp, BackUp},
                        .easel = EaselFinish})
{
    using enum Feedback;
    // Save shares its rectangle and the Up-arrow shortcut with Next, which it stands in for here.
    // clang-format off
    m_rows = {
        // hit   last hit feedback pressed   wait                up    when  action
        {SaveUp, SaveUp,  Hold,    SaveDown, kPressMilliseconds, true, {},   [this] { OnSave(); }},
        host.AssistantRow(),
        host.BackRow(),
    };
    // clang-format on
}

// Also on the ticks that arrive while the save shows a message box: the window then stays here.
void SavePage::Tick() { m_host.Wizard().saveConfirmed = false; }

// The save dialog opens in the game's objects folder when the game was found.
void SavePage::OnSave()
{
    WizardState& wizard = m_host.Wizard();
    WizardSession& session = m_host.Session();
    if (session.gameFolder) {
        const std::string objects = *session.gameFolder + "\\GameData\\UserObjects";
        QDir::setCurrent(QString::fromStdString(foundation::ToHostPath(objects)));
        foundation::WriteLogValue("The Nimos is installed at:", objects.c_str());
    }
    m_host.WhileBusy([this] { RunSave(); });
    QDir::setCurrent(QString::fromStdString(wizard.programFolder));
    session.nothingUnsaved = true;
    m_host.Screen().Hide(SaveDown);
    if (!wizard.saveConfirmed) {
        m_host.Refresh();
        return;
    }
    render::ResetModel();
    m_host.GoToStep(Step::Start, "Save finished, returning to Step 0");
}

// The export's save-as dialog opens in the current folder, which OnSave has set; the flag
// is set as soon as the user chose a file.
void SavePage::RunSave()
{
    WizardState& wizard = m_host.Wizard();
    exporter::WindowExportHost host(m_host.Screen(), wizard.saveConfirmed);
    exporter::ExportRequest request;
    request.title = wizard.catalog.title;
    request.description = wizard.catalog.description;
    request.price = wizard.catalog.price;
    request.elevation = wizard.viewAngles.elevation;
    request.azimuth = wizard.viewAngles.azimuth;
    request.style = wizard.style.name;
    exporter::SavePainting(exporter::TemplatePathIn(foundation::StartFolder()), request, host);
}

}  // namespace app
