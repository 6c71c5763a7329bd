#pragma once

#include "screen/ScreenElements.h"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace screen {
class Screen;
}

// Step 2's Load button: the user picks a bitmap, JPEG, PNG, WebP or TIFF file; a bitmap is
// taken as it is, a JPEG is decoded through the codec library and the others through Qt's
// image readers into the temporary bitmap file PCStemp.bmp in the program folder. Either
// way the picture loaded into the step-2 picture element is a bitmap file, whose path the
// caller keeps as its working picture.

namespace picture {

class CFileBitmapDialog;

// .jpeg and .jpe are the same JPEG pictures as .jpg; the dialog lists names without regard
// to case.
inline constexpr char kPictureFilter[] = "Painting Files (*.bmp, *.jpg, *.jpeg, *.jpe, *.png, *.webp, *.tif, *.tiff)"
                                         "| *.bmp; *.jpg; *.jpeg; *.jpe; *.png; *.webp; *.tif; *.tiff||";
inline constexpr char kTempBitmapName[] = "PCStemp.bmp";

// True for a file name that is loaded as a JPEG: .jpg, .jpeg or .jpe, any case.
bool IsJpegName(const std::string& fileName);

// Why a chosen picture was not loaded, for the message the user sees.
enum class PictureProblem {
    Damaged,         // the right kind of file, but cut short or broken inside
    NotAPicture,     // not a picture of a kind the loader takes, whatever its name says
    TooLarge,        // more pixels than the bitmap file or the memory can hold
    UnreadableKind,  // a JPEG the codec cannot turn into colours (CMYK, for one)
    NoCodec,         // the codec library is missing or would not start
    NotWritten,      // the temporary bitmap could not be written
};

// The reason in plain words, one sentence.
const char* ProblemText(PictureProblem problem);

// Shows the configured dialog and tells whether a file was accepted.
using FileDialogRunner = std::function<bool(CFileBitmapDialog& dialog)>;

struct PictureRequest {
    QWidget* owner = nullptr;                   // parent of the dialogs
    std::string programFolder;                  // where the temporary bitmap goes
    std::string startFolder = "*";              // the file dialog's first folder; "*": none
    std::function<void(bool open)> dialogOpen;  // hears when the file dialog opens and closes
    FileDialogRunner runDialog;                 // default: exec()
};

// What a load did: the folder of the chosen file (remembered in the settings too), and the
// bitmap file now shown with the picture element's size. Nothing where nothing was chosen
// or loaded; the picture shown before stays then, and `problem` says why a chosen picture
// was not loaded (nothing after a cancel or a typed pattern).
struct LoadedPicture {
    std::optional<std::string> folder;
    std::optional<std::string> path;
    screen::Size size;
    std::optional<PictureProblem> problem;
};

LoadedPicture LoadPicture(const PictureRequest& request, screen::Screen& screen);

// The JPEG half of a load: makes the program folder current, binds the codec, decodes
// `jpegPath`, turns it upright as its EXIF orientation says, copies it bottom row first
// under the progress window and writes the temporary bitmap file. Gives the file's path; nothing on any failure, with
// the codec unbound, everything it opened closed and the reason in `problem` when one is given.
std::optional<std::string> LoadJpegPicture(const std::string& jpegPath, const std::string& programFolder,
                                           QWidget* owner, PictureProblem* problem = nullptr);

// The PNG, WebP or TIFF half of a load: reads the picture upright, over white, and writes
// it as the temporary bitmap file in `programFolder`. Gives the file's path; nothing when
// the picture cannot be read or the file written, with the reason in `problem` when one
// is given.
std::optional<std::string> ImportPicture(const std::string& path, const std::string& programFolder,
                                         PictureProblem* problem = nullptr);

}  // namespace picture
