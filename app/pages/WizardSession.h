#pragma once

#include "painting/PaintingStyles.h"
#include "app/PictureFitting.h"
#include "app/WizardState.h"
#include "game/GameChoice.h"

#include <optional>
#include <string>

namespace screen {
class Screen;
}

// The main window's working values that more than one page reads or writes. The window
// owns the record; its pages get it through their host.

namespace app {

struct WizardSession {
    painting::StyleList styles;
    painting::TextureList textures;
    painting::ColourTable colours{};
    int colourIndex = 0;
    int textureIndex = 0;
    std::string workingPicture;             // the BMP file whose content is the user's picture
    std::string sourcePicture;              // the file the picture came from; names the save
    Point cropOffset;                       // the crop rectangle's corner inside the step-3 picture
    std::string lastPictureFolder;          // "Art"/"SourcePath"; "*": none
    std::optional<std::string> gameFolder;  // "NIMOS_DATA", when the game was found
    game::GameChoice game;                  // the installation paintings go to
    bool nothingUnsaved = false;            // while clear, closing asks for confirmation
};

// The values a new window starts with: the settings read, the styles and textures found, the
// first style applied, the catalog texts at their defaults.
void StartSession(WizardState& wizard, WizardSession& session);

Size CropSize(const WizardState& wizard);
// A path below the program folder, in the '\' form the style files use.
std::string InProgramFolder(const WizardState& wizard, const std::string& relative);
// The current style's default picture becomes the working picture, loaded into the
// step-2 picture and fitted.
void LoadDefaultPicture(screen::Screen& screen, const WizardState& wizard, WizardSession& session);

}  // namespace app
