#pragma once

#include "app/pages/WizardPage.h"
#include "picture/LoadPicture.h"

namespace app {

// Step 2: the user's own picture, loaded through the picture file dialog.
class PicturePage : public WizardPage {
public:
    explicit PicturePage(PageHost& host);
    void Tick() override;

private:
    void OnLoadPicture();
    void TellPictureProblem(picture::PictureProblem problem);
};

}  // namespace app
