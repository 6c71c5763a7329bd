#pragma once

#include "picture/PictureFormat.h"
#include "picture/PictureResult.h"
#include "screen/ScreenElements.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QImage;
class QWidget;

namespace screen {
class Screen;
}

// Step 2's Load button: the user picks a picture file of a format of the table; it is
// decoded once, in memory, and shown in the step-2 picture element. A bitmap keeps its
// own path as the working picture; any other format is also written as the temporary
// bitmap file PCStemp.bmp in the program folder, whose path becomes the working picture.
// The screen holds the decoded picture under that path, so the later steps never read
// the file back.

namespace picture {

class CFileBitmapDialog;

inline constexpr char kTempBitmapName[] = "PCStemp.bmp";

// Shows the configured dialog and tells whether a file was accepted.
using FileDialogRunner = std::function<bool(CFileBitmapDialog& dialog)>;

struct PictureRequest {
    QWidget* owner = nullptr;       // parent of the dialogs
    std::string programFolder;      // where the temporary bitmap goes
    std::string codecLibrary;       // full path; empty: the one in the program folder
    std::string startFolder = "*";  // the folder last used; "*": none
    // Hears when the wizard must wait and when it may go on: while the file dialog is open
    // and while a picture loads (the window's timers run meanwhile).
    std::function<void(bool busy)> busy;
    FileDialogRunner runDialog;       // default: exec()
    std::vector<std::string> places;  // folders the dialog's side bar offers besides the usual ones
};

// What a load did: the folder of the chosen file (remembered in the settings too), and the
// bitmap file now shown with the picture element's size. Nothing where nothing was chosen
// or loaded; the picture shown before stays then, and `problem` says why a chosen picture
// was not loaded (nothing after a cancel, of the dialog or of the load, or a typed pattern).
struct LoadedPicture {
    std::optional<std::string> folder;
    std::optional<std::string> path;
    std::optional<std::string> chosen;  // the file the user picked, when it was loaded
    screen::Size size;
    std::optional<PictureProblem> problem;
    std::string problemText;  // the sentence for the user, where it says more than the problem's own
};

LoadedPicture LoadPicture(const PictureRequest& request, screen::Screen& screen);
// The same load of a file dropped on the window, without the dialog.
LoadedPicture LoadDroppedPicture(const PictureRequest& request, const std::string& path, screen::Screen& screen);
// A picture pasted from the clipboard: written as the temporary bitmap, as a loaded
// picture of any format but BMP is. No folder is remembered.
LoadedPicture LoadPastedPicture(const PictureRequest& request, const QImage& image, screen::Screen& screen);

// The wizard's load of one file, without the dialog: decodes `path` with the run log's
// lines, writes the temporary bitmap for any format but BMP (under the "Loading JPEG"
// window for a JPEG, with `owner` as its parent; under a "Loading HEIC" window and so on
// for another format whose decode takes more than a moment) and gives the working
// picture's path and the picture.
// The loading window's Cancel (or Escape, or its close box) gives a result marked cancelled
// and nothing else: the decode is stopped or its result dropped, nothing is written, and the
// input the user made meanwhile was dropped, not kept for after the load.
struct WorkingPicture {
    std::string path;
    Picture picture;
    bool cancelled = false;
};
PictureResult<WorkingPicture> LoadWorkingPicture(const std::string& path, const std::string& programFolder,
                                                 QWidget* owner, const std::string& codecLibrary = {});

}  // namespace picture
