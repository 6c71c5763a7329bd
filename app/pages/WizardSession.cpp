/*
 * Sets up and resets the working values the wizard's pages share, and applies styles and pictures
 * to the painting being designed. StartSession reads the last picture folder and the game
 * installation, scans the program folder's styles and textures, then calls StartPainting.
 * StartPainting turns the default painting into the design and moves each list's current entry to
 * match it. The other helpers change the design's style or load the current style's default
 * picture into the step-2 element.
 */
#include "app/pages/WizardSession.h"

#include "game/Prefixes.h"
#include "painting/DefaultPainting.h"
#include "platform/settings/GameSettings.h"
#include "platform/settings/Settings.h"
#include "screen/Screen.h"

#include <algorithm>

namespace app {

void StartSession(WizardState& wizard, WizardSession& session)
{
    session.nothingUnsaved = false;
    session.lastPictureFolder = platform::GetProfileString("Art", "SourcePath", "*");
    session.game = game::FindGame(platform::ReadGameSettings(), game::PlacesFromEnvironment());

    // DefaultPainting is given these lists, so they are scanned before StartPainting runs.
    painting::ScanStyles(wizard.programFolder, session.styles);
    painting::ScanTextures(wizard.programFolder, session.textures);
    StartPainting(wizard, session);
    wizard.saveConfirmed = false;
}

void StartPainting(WizardState& wizard, WizardSession& session)
{
    const painting::PaintingSpec start =
        painting::DefaultPainting(wizard.programFolder, session.styles, session.textures);
    // The default's own colour index is kept as the preferred one, so a later ApplyStyle keeps it
    // instead of each style's colour.
    wizard.preferredColour = start.colourIndex;
    wizard.design.style = start.style;
    wizard.design.colourIndex = painting::FrameColourIndex(start);
    wizard.design.texture = start.texture;
    wizard.design.catalog = start.catalog;

    // DefaultPainting names a style and a texture as the lists spell them.
    const auto& styles = session.styles.entries;
    const auto style = std::ranges::find(styles, start.style.name, &painting::StyleEntry::name);
    // A style missing from the list leaves the list at its first entry.
    session.styles.current = style == styles.end() ? 0 : static_cast<int>(style - styles.begin());
    // The Texture button goes on from a texture Preferences chose; from the list's start
    // otherwise, as it always has.
    const auto& textures = session.textures.names;
    const auto texture = std::ranges::find(textures, start.texture);
    session.textures.current = start.texture == painting::kDefaultPainting.texture || texture == textures.end()
        ? 0
        : static_cast<int>(texture - textures.begin());
}

painting::Catalog DefaultCatalog(const WizardState& wizard, const WizardSession& session)
{
    return painting::DefaultPainting(wizard.programFolder, session.styles, session.textures).catalog;
}

void ApplyStyle(WizardState& wizard, const std::string& name)
{
    painting::ApplyStyle(wizard.design.style, wizard.programFolder, name);
    // A negative preferred colour counts as none, and the newly read style's own colour index is
    // used.
    wizard.design.colourIndex = wizard.preferredColour >= 0 ? wizard.preferredColour : wizard.design.style.colourIndex;
}

Size CropSize(const WizardState& wizard) { return {wizard.design.style.cropWidth, wizard.design.style.cropHeight}; }

std::string InProgramFolder(const WizardState& wizard, const std::string& relative)
{
    // A program folder "P" and a relative path "Gold\pic.bmp" give "P\Gold\pic.bmp".
    return wizard.programFolder + "\\" + relative;
}

void LoadDefaultPicture(screen::Screen& screen, const WizardState& wizard, WizardSession& session)
{
    const painting::PaintingStyle& style = wizard.design.style;
    session.workingPicture = InProgramFolder(wizard, style.name + "\\" + style.defaultPicture);
    // Both names start at the default picture, so the save is named after that picture until
    // another is chosen.
    session.sourcePicture = session.workingPicture;
    screen.LoadElement(screen::ElementId::SelectArtPicture, session.workingPicture, screen::kPictureLoadPosition);
    FitPicture(screen, screen::ElementId::SelectArtPicture, session.workingPicture);
}

}  // namespace app
