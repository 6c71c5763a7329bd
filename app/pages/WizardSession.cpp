#include "app/pages/WizardSession.h"

#include "game/Prefixes.h"
#include "platform/settings/GameSettings.h"
#include "platform/settings/Settings.h"
#include "screen/Screen.h"

namespace app {

void StartSession(WizardState& wizard, WizardSession& session)
{
    wizard.design.catalog = painting::kDefaultPainting.catalog;
    session.nothingUnsaved = false;
    session.lastPictureFolder = platform::GetProfileString("Art", "SourcePath", "*");
    session.game = game::FindGame(platform::ReadGameSettings(), game::PlacesFromEnvironment());

    painting::ScanStyles(wizard.programFolder, session.styles);
    ApplyStyle(wizard, painting::FirstStyle(session.styles));
    painting::ScanTextures(wizard.programFolder, session.textures);
    wizard.saveConfirmed = false;
}

void ApplyStyle(WizardState& wizard, const std::string& name)
{
    painting::ApplyStyle(wizard.design.style, wizard.programFolder, name);
    wizard.design.colourIndex = wizard.design.style.colourIndex;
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
