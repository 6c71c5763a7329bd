/*
 * Builds the start screen's button rows and runs their actions. About and My Paintings open modal
 * windows inside WhileBusy. Preferences opens through OpenPreferences, and Start moves to the
 * style step. Every button row uses Press feedback, so each button is up again before its action
 * runs.
 */
#include "app/pages/StartPage.h"

#include "app/CAboutDlg.h"
#include "app/GameChoiceDlg.h"
#include "app/MyPaintingsDlg.h"
#include "app/PreferencesDlg.h"
#include "app/pages/WizardSession.h"
#include "platform/settings/GameSettings.h"
#include "screen/Screen.h"

namespace app {

using enum screen::ElementId;

// Only Start also answers the Up-arrow shortcut; the assistant row is tried last.
StartPage::StartPage(PageHost& host)
    : WizardPage(host, Step::Start,
                 {.heading = "Click on the Nimo for help when he waves with an idea balloon.",
                  .name = "Start",
                  .tip = "With this easy to use tool and my help ANYONE who can click with a mouse can make real "
                         "paintings for use in The Nimos. Let's get started! Click on the start button to begin.",
                  .shown = {StartUp, AboutUp, CentreWell, MyPaintingsUp, MiddleWell, PreferencesUp},
                  .easel = EaselStart})
{
    using enum Feedback;
    // clang-format off
    m_rows = {
        // hit          last hit       feedback pressed          wait                up     when  action
        {AboutUp,       AboutUp,       Press,   AboutDown,       kPressMilliseconds, false, {},   [this] { OnAbout(); }},
        {MyPaintingsUp, MyPaintingsUp, Press,   MyPaintingsDown, kPressMilliseconds, false, {},   [this] { OnMyPaintings(); }},
        {PreferencesUp, PreferencesUp, Press,   PreferencesDown, kPressMilliseconds, false, {},   [&host] { OpenPreferences(host, true); }},
        {StartUp,       StartUp,       Press,   StartDown,       kPressMilliseconds, true,  {},   [&host] { host.GoToStep(Step::Style); }},
        host.AssistantRow(),
    };
    // clang-format on
}

// Marks the session as having nothing unsaved on every tick of this screen; the style step's tick
// clears it again.
void StartPage::Tick() { m_host.Session().nothingUnsaved = true; }

void StartPage::OnAbout()
{
    // Draws the button up and presents before the dialog opens, then presents again once it
    // closes.
    m_host.Screen().Show(AboutUp);
    m_host.DrawAndPresent();
    m_host.WhileBusy([this] {
        CAboutDlg about(m_host.Wizard().programFolder, m_host.Owner());
        m_host.RunDialog(about);
    });
    m_host.DrawAndPresent();
}

void StartPage::OnMyPaintings()
{
    // Looks the game up again and asks for an installation, as the save does, so the window opens
    // on the current installation's paintings folder. The session's game is also passed to it by
    // address.
    m_host.WhileBusy([this] {
        const DialogRunner run = [this](QDialog& dialog) { return m_host.RunDialog(dialog); };
        // The game as it is now, and which installation's paintings, asked as the save asks.
        game::GameChoice& game = m_host.Session().game;
        game = platform::FindGameNow();
        AskForInstallation(game, m_host.Owner(), run);
        MyPaintingsDlg window(MyPaintingsFolder(game), run, m_host.Owner(), &game);
        m_host.RunDialog(window);
    });
    m_host.DrawAndPresent();
}

}  // namespace app
