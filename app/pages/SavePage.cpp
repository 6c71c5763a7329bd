/*
 * Runs the save step. The Save button looks the game up again and asks for an installation when
 * the choice needs one. It then writes the painting through the export pipeline. On success it
 * reports where the file went and returns to the start screen. Every stage that can open a window
 * runs inside WhileBusy, so the timer does not redraw under it. SavedMessage and InstallationNote
 * turn the session's game choice into the text the user reads. TellSaved may change that choice
 * when the file landed in an installation's objects folder.
 */
#include "app/pages/SavePage.h"

#include "app/DialogPlaces.h"
#include "app/GameChoiceDlg.h"
#include "app/UserFolders.h"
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

#include <filesystem>
#include <vector>

namespace app {

namespace fs = std::filesystem;
using enum screen::ElementId;

namespace {

// The export host's note when the starting folder is not inside a game.
constexpr char kGameNotFound[] =
    "The Nimos was not found on this computer, so the painting is not saved where the game loads it. "
    "To put it in the game, save it in the game's GameData/UserObjects folder: Pictoria remembers that "
    "folder for the next paintings.";

// Where the save puts paintings when there is more than one game to put them in.
std::string InstallationNote(const game::GameChoice& game)
{
    // Empty when nothing is chosen or only one installation exists, so the note appears only when
    // the user could mean another installation.
    const game::Installation* chosen = game.Chosen();
    if (!chosen || game.installations.size() < 2)
        return {};
    return "Paintings go to The Nimos in " + game::KindText(*chosen) + " (" + chosen->gameFolder.string()
        + "). To put this one in another installation, save it in that one's GameData/UserObjects folder.";
}

}  // namespace

// Chooses among three cases. In the first, the chosen installation sees the path: the text adds a
// line naming the installation when the save switched to it, or names it in brackets when there
// are several. In the second, an installation is chosen but will not see the path, and the text
// points to its objects folder. In the third, no game was found. For example, with two
// installations and switched false, a seen path gets the catalog sentence and then the
// installation in brackets.
std::string SavedMessage(const std::string& path, const game::GameChoice& game, bool switched)
{
    std::string text = "The painting was saved as\n" + path + "\n\n";
    const game::Installation* chosen = game.Chosen();
    if (chosen && game::GameWillSee(path, *chosen)) {
        text += "The Nimos will show it in its catalog the next time the game starts.";
        if (switched)
            text += "\n\nFrom now on paintings go to this installation (" + game::KindText(*chosen) + ": "
                + chosen->gameFolder.string() + ").";
        else if (game.installations.size() > 1)
            text += "\n\n(The Nimos in " + game::KindText(*chosen) + ": " + chosen->gameFolder.string() + ")";
    } else if (chosen) {
        text += "The Nimos will not see it there. Paintings go into\n" + chosen->objectsFolder.string();
    } else {
        text += "The Nimos was not found, so it will not see the painting there.";
    }
    return text;
}

// Save's row comes first, so it is tried before the shared rows. With Hold feedback its pressed
// image stays until OnSave hides it.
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
    // Cleared at the start of every attempt, before RunSave hands it to the export host.
    wizard.saveConfirmed = false;
    // A game installed, or an installation chosen in My Paintings or by pictoria-cli, since the
    // last look counts.
    m_host.WhileBusy([&] { session.game = platform::FindGameNow(); });
    // Asks only when the freshly found choice calls for it, running the dialog through the host.
    if (session.game.ShouldAsk()) {
        const DialogRunner run = [this](QDialog& dialog) { return m_host.RunDialog(dialog); };
        m_host.WhileBusy([&] { AskForInstallation(session.game, m_host.Owner(), run); });
    }
    exporter::ExportOutcome outcome;
    m_host.WhileBusy([&] { outcome = RunSave(); });
    // Takes down the pressed Save image whether or not the save went through.
    m_host.Screen().Hide(SaveDown);
    // On a cancel or failure, the step redraws and stays, and nothingUnsaved is left as it was.
    if (!outcome.saved) {
        m_host.Refresh();
        return;
    }
    // On success, the unsaved flag is set and the user is told. The catalog goes back to its
    // default and the renderer's model is reset before the start screen.
    session.nothingUnsaved = true;
    m_host.WhileBusy([&] { TellSaved(outcome.path); });
    wizard.design.catalog = DefaultCatalog(wizard, session);
    if (render::CD3DGraphics* renderer = m_host.Display().Renderer())
        render::ResetModel(*renderer);
    m_host.GoToStep(Step::Start, "Save finished, returning to Step 0");
}

// Picks the starting folder from the chosen installation or the user folders. It logs it when it
// is inside a game. The export host then gets that folder, a name suggested from the source
// picture, a note and the game's places. The note is the installation note inside a game, else the
// not-found text.
exporter::ExportOutcome SavePage::RunSave()
{
    WizardState& wizard = m_host.Wizard();
    WizardSession& session = m_host.Session();
    const game::SaveFolder start = game::ChooseSaveFolder(session.game.Chosen(), UserFolders());
    if (start.inGame)
        foundation::WriteLogValue("The Nimos is installed at:", start.folder.string().c_str());

    exporter::WindowExportHost host(m_host.Screen(), wizard.saveConfirmed,
                                    {start.folder.string(), exporter::SuggestedFileName(session.sourcePicture),
                                     start.inGame ? InstallationNote(session.game) : std::string(kGameNotFound),
                                     FindGamePlaces(session.game)});
    render::Scene* scene = m_host.Display().Scene();
    // The saved picture is the surface on the ResizeArtPicture element, not the session's file.
    const platform::Surface* picture = m_host.Screen().Element(ResizeArtPicture).surface.get();
    // Without a scene, nothing is written and an empty outcome is returned.
    if (!scene)
        return {};
    return exporter::SavePainting(wizard.design, picture, wizard.programFolder,
                                  exporter::TemplatePathIn(wizard.programFolder), *scene, host);
}

// Runs in two cases. If some installation sees the path and it is not the chosen one, it becomes
// the choice and the message reports the switch; a failure to remember it is only logged. If none
// sees the path and nothing was chosen, a file saved directly in a game's objects folder makes
// that game the choice.
void SavePage::TellSaved(const std::string& path)
{
    WizardSession& session = m_host.Session();
    game::GameChoice& game = session.game;
    const fs::path folder = fs::path(path).parent_path();
    bool switched = false;
    if (const std::optional<std::size_t> seeing = game::InstallationSeeing(path, game)) {
        // Saved into another installation's objects folder: the user chose that one.
        if (seeing != game.chosen) {
            if (!platform::ChooseInstallation(game, *seeing))
                foundation::WriteLog("The chosen installation of The Nimos could not be remembered.");
            foundation::WriteLogValue("Paintings go to:", game.installations[*seeing].objectsFolder.string().c_str());
            switched = true;
        }
    } else if (!game.Chosen()) {
        // Saved into a game's objects folder by hand: that is where the game is.
        if (std::optional<game::Installation> picked = game::InstallationAt(folder);
            picked && picked->objectsFolder == folder) {
            platform::RememberPickedGameFolder(picked->gameFolder.string());
            game = game::ChooseInstallation({*picked}, {});
        }
    }
    foundation::WriteLogValue("Saved painting:", path.c_str());
    platform::ShowMessage(
        {m_host.Owner(), SavedMessage(path, game, switched), "Painting saved", platform::MessageIcon::Information});
}

}  // namespace app
