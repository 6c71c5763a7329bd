#include "app/pages/WizardSession.h"

#include "game/Prefixes.h"
#include "platform/settings/GameSettings.h"
#include "platform/settings/Settings.h"
#include "screen/Screen.h"

namespace app {

void StartSession(WizardState& wizard, WizardSession& session)
{
    painting::ResetCatalog(wizard.design);
    session.nothingUnsaved = false;
    session.lastPictureFolder = platform::GetProfileString("Art", "SourcePath", "*");
    session.gameFolder = platform::ReadMachineValue("Software\\Torva\\The Nimos", "NIMOS_DATA");
    session.game = game::FindGame(platform::ReadGameSettings(), game::PlacesFromEnvironment());

    painting::FillColourTable(session.colours);
    painting::ScanStyles(wizard.programFolder, session.styles);
    const std::string style = session.styles.entries.empty() ? std::string() : session.styles.entries[0].name;
    painting::ApplyStyle(wizard.design.style, wizard.programFolder, style);
    session.colourIndex = wizard.design.style.colourIndex;
    painting::ScanTextures(wizard.programFolder, session.textures);
    session.textureIndex = 0;
    wizard.saveConfirmed = false;
}

Size CropSize(const WizardState& wizard) { return {wizard.design.style.cropWidth, wizard.design.style.cropHeight}; }

std::string InProgramFolder(const WizardState& wizard, const std::string& relative)
{
    return wizard.programFolder + "\\" + relative;
}

void LoadDefaultPicture(screen::Screen& screen, const WizardState& wizard, WizardSession& session)
{
    const painting::PaintingStyle& style = wizard.design.style;
    session.workingPicture = InProgramFolder(wizard, style.name + "\\" + style.defaultPicture);
    session.sourcePicture = session.workingPicture;
    screen.LoadElement(screen::ElementId::SelectArtPicture, session.workingPicture, screen::kPictureLoadPosition);
    FitPicture(screen, screen::ElementId::SelectArtPicture, session.workingPicture);
}

}  // namespace app
