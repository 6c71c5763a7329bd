#pragma once

#include "app/pages/WizardPage.h"
#include "picture/window/LoadPicture.h"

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

private:
    void OnLoadPicture();
    picture::PictureRequest Request();
    void ShowLoaded(const picture::LoadedPicture& loaded);
    void TellPictureProblem(const picture::PictureRefusal& refusal);
};

}  // namespace app
