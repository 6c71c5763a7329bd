#pragma once

#include "app/pages/WizardPage.h"

namespace app {

// Step 4: the framed painting in the live preview, its frame's colour and texture chosen.
class FramePage : public WizardPage {
public:
    explicit FramePage(PageHost& host);
    void Enter() override;
    void Tick() override;
    bool KeyReleased(int key) override;
    int HorizontalDrag(int dx) override;

private:
    void BuildPainting();
    void ApplyFrameColour();
    void OnColor();
    void OnTexture();
    void Turn(int steps);
};

}  // namespace app
