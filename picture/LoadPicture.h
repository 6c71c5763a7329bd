#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

// Step 2's Load button: the user picks a bitmap or JPEG file; a bitmap is taken as it is,
// a JPEG is decoded through the codec library into the temporary bitmap file PCStemp.bmp
// in the program folder. Either way the working picture path then names a bitmap file
// and that file is loaded into the picture element.

namespace picture {

class CFileBitmapDialog;

inline constexpr char kPictureFilter[] = "Painting Files (*.bmp, *.jpg)| *.bmp; *.jpg||";
inline constexpr char kTempBitmapName[] = "PCStemp.bmp";
constexpr int kPictureElement = 17;
constexpr int kPictureX = 286;
constexpr int kPictureY = 150;

// The main window's values the loader reads and changes.
struct PictureLoadTarget {
    QWidget* owner;                  // parent of the dialogs
    std::string programFolder;
    std::string& workingPicture;
    std::string& lastPictureFolder;  // "*" means none
    bool& busy;                      // set while the file dialog is open
};

void LoadPicture(const PictureLoadTarget& target);

// The JPEG half of a load: makes the program folder current, binds the codec, decodes
// `jpegPath`, copies it bottom row first under the progress window and writes the
// temporary bitmap file. Gives the file's path; nothing on any failure, with the codec
// unbound and everything it opened closed.
std::optional<std::string> LoadJpegPicture(const std::string& jpegPath, const std::string& programFolder,
                                           QWidget* owner);

// Test seam: shows the configured dialog and tells whether a file was accepted
// (default: exec()).
using FileDialogRunner = std::function<bool(CFileBitmapDialog& dialog)>;
void SetFileDialogRunner(FileDialogRunner runner);

}  // namespace picture
