#pragma once

#include "app/PictureFitting.h"
#include "app/pages/WizardPage.h"

namespace app {

// Step 3: the picture resized and the crop frame placed on it.
class CropPage : public WizardPage {
public:
    explicit CropPage(PageHost& host);
    void Enter() override;
    void Tick() override;
    void Track() override;

private:
    void LoadPictures();
    // Runs a resize or crop operation on the picture, then refreshes.
    void Resize(void (*operation)(screen::Screen&, const std::string&, Point&, Size));
    void CropAtCursor();
    void KeepPictureSize();
};

}  // namespace app
