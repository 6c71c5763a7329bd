#pragma once

#include "painting/PaintingStyles.h"
#include "app/PictureFitting.h"
#include "app/WizardState.h"
#include "game/GameChoice.h"

#include <string>

namespace screen {
class Screen;
}

// The main window's working values that more than one page reads or writes: the lists the
// steps choose from and where they stand in them, never a copy of the painting's own
// values. The window owns the record; its pages get it through their host.

namespace app {

struct WizardSession {
    painting::StyleList styles;      // its current entry is the style applied
    painting::TextureList textures;  // its current entry is where the Texture button goes on from
    std::string workingPicture;      // the BMP file whose content is the user's picture
    std::string sourcePicture;       // the file the picture came from; names the save
    std::string lastPictureFolder;   // "Art"/"SourcePath"; "*": none
    game::GameChoice game;           // the installation paintings go to
    bool nothingUnsaved = false;     // while clear, closing asks for confirmation
};

// The values a new window starts with: the settings read, the styles and textures found, a
// new painting started.
void StartSession(WizardState& wizard, WizardSession& session);

// The painting becomes a new one as Preferences has it (the first style, its colour, WoodMd
// and the catalog's defaults where nothing is set), and the lists stand at its style and texture.
void StartPainting(WizardState& wizard, WizardSession& session);
// The catalog values a new painting starts with.
painting::Catalog DefaultCatalog(const WizardState& wizard, const WizardSession& session);

// Applies a style to the painting: its file read, its frame colour chosen (the preferred one,
// else the style's own).
void ApplyStyle(WizardState& wizard, const std::string& name);

Size CropSize(const WizardState& wizard);
// A path below the program folder, in the '\' form the style files use.
std::string InProgramFolder(const WizardState& wizard, const std::string& relative);
// The current style's default picture becomes the working picture, loaded into the
// step-2 picture and fitted.
void LoadDefaultPicture(screen::Screen& screen, const WizardState& wizard, WizardSession& session);

}  // namespace app
