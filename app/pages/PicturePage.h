#pragma once

#include "app/pages/WizardPage.h"
#include "picture/window/LoadPicture.h"

#include <string>

class QMimeData;

namespace app {

// Step 2: the user's own picture, loaded through the picture file dialog, or dropped on the
// window or pasted (the window passes those on in steps 1 to 3).
class PicturePage : public WizardPage {
public:
    explicit PicturePage(PageHost& host);
    void Tick() override;

    // The first file of a drop, else its picture; true when a picture was loaded.
    bool LoadFrom(const QMimeData& data);
    // A file named from outside (dropped, or given on the command line); true when loaded.
    bool LoadFile(const std::string& path);

private:
    void OnLoadPicture();
    picture::PictureRequest Request();
    void ShowLoaded(const picture::LoadedPicture& loaded);
    void TellPictureProblem(const picture::PictureRefusal& refusal);
};

}  // namespace app
