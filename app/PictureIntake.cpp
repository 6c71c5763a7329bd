#include "app/PictureIntake.h"

#include "app/pages/PicturePage.h"

namespace app {

bool TakesDroppedPicture(Step step) { return step == Step::Style || step == Step::Picture || step == Step::Crop; }

bool TakesPastedPicture(Step step) { return step == Step::Picture || step == Step::Crop; }

void TakePicture(const QMimeData& data, Step step, PageHost& host, PicturePage& picturePage, WizardPage& cropPage)
{
    if (step == Step::Style)
        host.GoToStep(Step::Picture);
    if (picturePage.LoadFrom(data) && step == Step::Crop) {
        cropPage.Enter();
        host.Refresh();
    }
}

}  // namespace app
