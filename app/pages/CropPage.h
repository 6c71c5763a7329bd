#pragma once

#include "app/PictureFitting.h"
#include "app/pages/WizardPage.h"

#include <functional>
#include <optional>
#include <string>

namespace app {

// Step 3: the picture resized and the crop frame placed on it. Besides the Parts' buttons,
// arrows and clicks: a drag that starts in the crop frame moves the picture under it, the
// wheel and + / - zoom about the pointer, a double click fits the picture (Autoresize), T
// turns it a quarter clockwise and M mirrors it.
class CropPage : public WizardPage {
public:
    explicit CropPage(PageHost& host);
    void Enter() override;
    void Tick() override;
    void Track() override;
    bool KeyReleased(int key) override;
    void ButtonPressed(screen::Point at) override;
    void Wheel(screen::Point at, int notches) override;
    void DoubleClicked(screen::Point at) override;

private:
    using Operation = std::function<void(screen::Screen&, const std::string&, Point&, Size, painting::Orientation)>;

    void LoadPictures();
    // Runs a resize or crop operation on the picture, then refreshes.
    void Resize(const Operation& operation);
    void CropAtCursor();
    void KeepPictureSize();
    // The picture centred, moved by the user's drag and zoom, with the crop frame on it.
    void PlacePicture();
    bool DragPicture();
    void Zoom(Point about, int notches);
    void Turn();
    void Mirror();

    // Where a drag of the picture started: the cursor, and the crop and pan then.
    struct Grab {
        Point at, crop, pan;
    };
    Point m_pan;  // the picture's offset from centred, in screen pixels
    std::optional<Grab> m_grab;
    bool m_moved = false;  // the press since the last release dragged or double-clicked
    std::string m_laidPicture;  // the picture the painting's turn and mirror were chosen for
};

}  // namespace app
