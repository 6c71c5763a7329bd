#pragma once

#include "app/pages/WizardPage.h"

namespace app {

// Step 4: the framed painting in the live preview, its frame's colour and texture chosen.
class FramePage : public WizardPage {
public:
    explicit FramePage(PageHost& host);
    void Enter() override;
    void Tick() override;

private:
    void SetUpPainting();
    void ApplyFrameColour();
    void OnColor();
    void OnTexture();
};

}  // namespace app
