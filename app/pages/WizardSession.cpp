#include "app/pages/WizardSession.h"

#include "screen/Screen.h"

namespace app {

Size CropSize(const WizardState& wizard) { return {wizard.style.cropWidth, wizard.style.cropHeight}; }

std::string InProgramFolder(const WizardState& wizard, const std::string& relative)
{
    return wizard.programFolder + "\\" + relative;
}

void LoadDefaultPicture(screen::Screen& screen, const WizardState& wizard, WizardSession& session)
{
    const painting::PaintingStyle& style = wizard.style;
    session.workingPicture = InProgramFolder(wizard, style.name + "\\" + style.defaultPicture);
    session.sourcePicture = session.workingPicture;
    screen.LoadElement(screen::ElementId::SelectArtPicture, session.workingPicture, screen::kPictureLoadPosition);
    FitPicture(screen, screen::ElementId::SelectArtPicture, session.workingPicture);
}

}  // namespace app
