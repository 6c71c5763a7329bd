#pragma once

#include "app/pages/WizardPage.h"

#include <string>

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
    void ShowChoices();

    int m_swatchColour = -1;      // what the swatches show
    std::string m_swatchTexture;
};

}  // namespace app
