/*
 * Turns timer ticks into Gilo's animation. Every third call to AdvanceAssistant makes one frame
 * and picks its element from the current sequence. When a sequence runs out, it chooses the next
 * from the screen and whether the tip was seen.
 */
#include "app/Assistant.h"

#include <iterator>

namespace app {

namespace {

using enum screen::ElementId;

// Eighteen waving frames; at frame 19 the sequence ends and shows GiloIdea1.
constexpr screen::ElementId kWaving[] = {GiloIdea1, GiloIdea2, GiloIdea3, GiloHey1, GiloHey2,  GiloHey3,
                                         GiloHey4,  GiloHey3,  GiloHey2,  GiloHey1, GiloHey2,  GiloHey3,
                                         GiloHey4,  GiloHey3,  GiloHey2,  GiloHey1, GiloIdea3, GiloIdea2};
constexpr screen::ElementId kPainting[] = {GiloGetPaint, GiloPaintReach, GiloPaintUp,  GiloPaintMid, GiloPaintDown,
                                           GiloPaintMid, GiloPaintUp,    GiloPaintMid, GiloPaintUp};
constexpr int kWavingFrames = static_cast<int>(std::size(kWaving));
constexpr int kPaintingFrames = static_cast<int>(std::size(kPainting));
// Holding has no table: GiloGetPaint shows until frame 20 ends it.
constexpr int kHoldingFrames = 20;
constexpr int kTicksPerFrame = 3;

}  // namespace

std::optional<screen::ElementId> AdvanceAssistant(Assistant& a, bool startScreen, bool tipSeen)
{
    // Ticks 1 and 2 return nothing; tick 3 resets the count and makes a frame.
    if (++a.ticks < kTicksPerFrame)
        return std::nullopt;
    a.ticks = 0;

    const int f = ++a.frame;
    screen::ElementId shown = GiloIdea1;
    bool ended = false;
    switch (a.state) {
    case AssistantState::Waving:
        // Also true once Restart has set the frame to kEndSequence: 501 is past every table.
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
        const AssistantState busy = startScreen ? AssistantState::Holding : AssistantState::Painting;
        // Waving always hands over to the busy sequence. Busy sequences repeat once the tip was
        // seen and go back to waving before that.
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
