#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace platform {

struct SaveFileRequest {
    QWidget* owner = nullptr;
    std::string filter;               // as Qt shows it: "The Nimos objects (*.iff)"
    std::string defaultSuffix;        // added to a name typed without one, e.g. "iff"
    std::string folder;               // where it opens; empty: the current folder
    std::string fileName;             // the name suggested; empty: none
    std::string note;                 // a line shown under the file list; empty: none
    std::vector<std::string> places;  // folders offered in the side bar besides the usual ones
};

// The save-as dialog: asks before replacing an existing file, also one whose name differs
// only in case (the game's system takes them for one). The chosen full path, or nothing when
// cancelled.
std::optional<std::string> AskSaveFileName(const SaveFileRequest& request);

// When `path` does not exist but a file beside it differs from its name only in case: asks
// whether to replace that file. True when there is none or the user agreed.
bool ConfirmReplacingOtherCase(const std::string& path, QWidget* owner);

// Tests answer the dialog here; an empty handler restores the real one.
using SaveFileHandler = std::function<std::optional<std::string>(const SaveFileRequest&)>;
void SetSaveFileHandler(SaveFileHandler handler);

}  // namespace platform
