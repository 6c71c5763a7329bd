#include "app/pages/SavePage.h"

#include "app/DialogPlaces.h"
#include "app/GameChoiceDlg.h"
#include "app/pages/WizardSession.h"
#include "export/pipeline/ExportObject.h"
#include "export/pipeline/SaveName.h"
#include "export/window/WindowExportHost.h"
#include "foundation/RunLog.h"
#include "platform/settings/GameSettings.h"
#include "platform/ui/MessageBox.h"
#include "app/WindowDisplay.h"
#include "render/CD3DGraphics.h"
#include "render/Scene.h"
#include "screen/Screen.h"

#include <QStandardPaths>

#include <filesystem>
#include <vector>

namespace app {

namespace fs = std::filesystem;
using enum screen::ElementId;

namespace {

constexpr char kGameNotFound[] =
    "The Nimos was not found on this computer, so the painting is not saved where the game loads it. "
    "To put it in the game, save it in the game's GameData/UserObjects folder: Pictoria remembers that "
    "folder for the next paintings.";

}  // namespace

std::vector<fs::path> UserFolders()
{
    std::vector<fs::path> folders;
    for (QStandardPaths::StandardLocation location :
         {QStandardPaths::DocumentsLocation, QStandardPaths::PicturesLocation, QStandardPaths::HomeLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty())
            folders.emplace_back(folder.toStdString());
    }
    return folders;
}

SavePage::SavePage(PageHost& host)
    : WizardPage(host, Step::Save,
                 {.heading = "Save the painting.",
                  .name = "Save Painting",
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

// Only a painting that reached its file counts as saved: after a cancel or a failure the
// window stays here and closing still asks.
void SavePage::OnSave()
{
    WizardState& wizard = m_host.Wizard();
    WizardSession& session = m_host.Session();
    wizard.saveConfirmed = false;
    if (session.game.ShouldAsk()) {
        const DialogRunner run = [this](QDialog& dialog) { return m_host.RunDialog(dialog); };
        m_host.WhileBusy([&] { AskForInstallation(session.game, m_host.Owner(), run); });
    }
    exporter::ExportOutcome outcome;
    m_host.WhileBusy([&] { outcome = RunSave(); });
    m_host.Screen().Hide(SaveDown);
    if (!outcome.saved) {
        m_host.Refresh();
        return;
    }
    session.nothingUnsaved = true;
    m_host.WhileBusy([&] { TellSaved(outcome.path); });
    wizard.design.catalog = painting::kDefaultPainting.catalog;
    if (render::CD3DGraphics* renderer = m_host.Display().Renderer())
        render::ResetModel(*renderer);
    m_host.GoToStep(Step::Start, "Save finished, returning to Step 0");
}

exporter::ExportOutcome SavePage::RunSave()
{
    WizardState& wizard = m_host.Wizard();
    WizardSession& session = m_host.Session();
    const game::SaveFolder start = game::ChooseSaveFolder(session.game.Chosen(), UserFolders());
    if (start.inGame)
        foundation::WriteLogValue("The Nimos is installed at:", start.folder.string().c_str());

    exporter::WindowExportHost host(m_host.Screen(), wizard.saveConfirmed,
                                    {start.folder.string(), exporter::SuggestedFileName(session.sourcePicture),
                                     start.inGame ? std::string() : std::string(kGameNotFound),
                                     FindGamePlaces(session.game)});
    render::Scene* scene = m_host.Display().Scene();
    const platform::Surface* picture = m_host.Screen().Element(ResizeArtPicture).surface.get();
    if (!scene)
        return {};
    return exporter::SavePainting(wizard.design, picture, wizard.programFolder,
                                  exporter::TemplatePathIn(wizard.programFolder), *scene, host);
}

void SavePage::TellSaved(const std::string& path)
{
    WizardSession& session = m_host.Session();
    if (!session.game.Chosen()) {
        // Saved into a game's objects folder by hand: that is where the game is.
        const fs::path folder = fs::path(path).parent_path();
        if (std::optional<game::Installation> picked = game::InstallationAt(folder);
            picked && picked->objectsFolder == folder) {
            platform::RememberPickedGameFolder(picked->gameFolder.string());
            session.game = game::ChooseInstallation({*picked}, {});
        }
    }
    const game::Installation* chosen = session.game.Chosen();
    std::string text = "The painting was saved as\n" + path + "\n\n";
    if (chosen && game::GameWillSee(path, *chosen))
        text += "The Nimos will show it in its catalog the next time the game starts.";
    else if (chosen)
        text += "The Nimos will not see it there. Paintings go into\n" + chosen->objectsFolder.string();
    else
        text += "The Nimos was not found, so it will not see the painting there.";
    foundation::WriteLogValue("Saved painting:", path.c_str());
    platform::ShowMessage({m_host.Owner(), text, "Painting saved", platform::MessageIcon::Information});
}

}  // namespace app
