#include "app/Assistant.h"

#include <iterator>

namespace app {

namespace {

using enum screen::ElementId;

constexpr screen::ElementId kWaving[] = {GiloIdea1, GiloIdea2, GiloIdea3, GiloHey1, GiloHey2,  GiloHey3,
                                         GiloHey4,  GiloHey3,  GiloHey2,  GiloHey1, GiloHey2,  GiloHey3,
                                         GiloHey4,  GiloHey3,  GiloHey2,  GiloHey1, GiloIdea3, GiloIdea2};
constexpr screen::ElementId kPainting[] = {GiloGetPaint, GiloPaintReach, GiloPaintUp,  GiloPaintMid, GiloPaintDown,
                                           GiloPaintMid, GiloPaintUp,    GiloPaintMid, GiloPaintUp};
constexpr int kWavingFrames = static_cast<int>(std::size(kWaving));
constexpr int kPaintingFrames = static_cast<int>(std::size(kPainting));
constexpr int kHoldingFrames = 20;
constexpr int kTicksPerFrame = 3;

constexpr const char* kTips[] = {
    "With this easy to use tool and my help ANYONE who can click with a mouse can make real paintings for use "
    "in The Nimos. Let's get started! Click on the start button to begin.",
    "Choose from the variety of painting styles to determine the final look and size of your painting. Click on "
    "the arrows to scroll through them.",
    "The default picture is a nice one of me but I recommend you choose one of your own. Click on load and "
    "select a picture. You can resize it later.",
    "The orange box shows what part will be used for the painting. You can move it around with the arrow keys on "
    "your keyboard or by clicking the picture with the mouse.",
    "You can select the color of your frame by clicking on color. You can also change the texture of the frame by "
    "clicking on texture. Try a wood grain texture or even a plastic look.",
    "This is the text and price that will appear in the catalog in the game. Be sure to choose what you say and "
    "how you say it carefully.",
    "Your painting is now ready for use in The Nimos. Be sure to save it so you can see it in the game. Bye now.",
};
constexpr int kStepCount = static_cast<int>(std::size(kTips));

}  // namespace

const char* TipText(int step) { return step >= 0 && step < kStepCount ? kTips[step] : ""; }

std::optional<screen::ElementId> AdvanceAssistant(Assistant& a, int step, bool tipSeen)
{
    if (++a.ticks < kTicksPerFrame)
        return std::nullopt;
    a.ticks = 0;

    const int f = ++a.frame;
    screen::ElementId shown = GiloIdea1;
    bool ended = false;
    switch (a.state) {
    case AssistantState::Waving:
        ended = f < 1 || f > kWavingFrames;
        shown = ended ? GiloIdea1 : kWaving[f - 1];
        break;
    case AssistantState::Painting:
        ended = f < 1 || f > kPaintingFrames;
        shown = ended ? GiloPaintReach : kPainting[f - 1];
        break;
    case AssistantState::Holding:
        shown = GiloGetPaint;
        ended = f >= kHoldingFrames;
        break;
    }

    if (ended) {
        const AssistantState busy = step == 0 ? AssistantState::Holding : AssistantState::Painting;
        if (a.state == AssistantState::Waving)
            a.state = busy;
        else
            a.state = tipSeen ? busy : AssistantState::Waving;
        a.frame = 0;
        a.ticks = 0;
    }
    return shown;
}

}  // namespace app
