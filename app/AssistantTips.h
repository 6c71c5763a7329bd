#pragma once

#include "app/Assistant.h"
#include "screen/ScreenElements.h"

#include <string>
#include <string_view>

namespace screen {
class Screen;
}

// Gilo on the screen: his animation, whether he shows at all (the "Gilo Tips" setting that
// a key flips), and the tip box he opens when clicked. The window decides when; this keeps
// the state and puts the elements on the screen.

namespace app {

// Where the tip is written on the tip box (six lines of the interface font), and what is
// written: the tip and how Gilo comes back once a key has hidden him.
constexpr screen::Rect kTipTextRect{106, 25, 398, 148};
std::string TipBoxText(std::string_view tip);

// The key that shows and hides him (Qt's code for Space), named in every tip.
inline constexpr int kTipsKey = 0x20;
// The start screen's words while he is hidden: nobody there to click.
inline constexpr char kStartTitleWithoutAssistant[] = "Click Start to begin. Space brings Gilo and his tips back.";

class AssistantTips {
public:
    explicit AssistantTips(screen::Screen& screen)
        : m_screen(screen)
    {
    }

    bool Enabled() const { return m_enabled; }
    bool Seen() const { return m_seen; }
    bool BoxOpen() const { return m_boxOpen; }

    // The stored setting; shown unless it says otherwise.
    void ReadSetting();
    // Shows or hides Gilo from now on and stores the choice.
    void Toggle();

    void MarkSeen() { m_seen = true; }
    // His sequence starts anew and waits for the tip to be asked again.
    void Restart();
    // One timer tick of the animation; all his frames hidden while the tips are off.
    void Animate(bool startScreen);

    // The tip the box shows when it opens next.
    void SetTip(std::string tip) { m_tip = std::move(tip); }
    // The box, centred in the picture area, with the tip written on it.
    void OpenBox();
    // Its OK button shown pressed; the box counts as closed from here.
    void PressOk();
    // The box and its button off the screen.
    void HideBox();

private:
    void HideFrames();

    screen::Screen& m_screen;
    Assistant m_assistant;
    bool m_enabled = true;
    bool m_seen = false;
    bool m_boxOpen = false;
    std::string m_tip;
};

}  // namespace app
