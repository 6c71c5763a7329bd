/*
 * Checks the assistant's animation. Shown calls AdvanceAssistant over and over and keeps only the
 * calls that return a frame. The tests compare those sequences for three cases: the start screen,
 * the painting loop after the tip, and a sequence cut short at the next frame.
 */
#include "app/Assistant.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using enum screen::ElementId;
using Frames = std::vector<screen::ElementId>;

// Frames shown over n animation frames (three ticks each).
Frames Shown(app::Assistant& a, bool startScreen, bool tipSeen, int count)
{
    Frames shown;
    // Calls that return no frame are skipped, so the loop runs until exactly count frames have
    // been collected.
    while (static_cast<int>(shown.size()) < count) {
        if (std::optional<screen::ElementId> frame = app::AdvanceAssistant(a, startScreen, tipSeen))
            shown.push_back(*frame);
    }
    return shown;
}

TEST(AssistantTest, StartScreenAlternatesWavingAndHolding)
{
    app::Assistant a;
    // 19 waving frames, then 20 holding frames, then one more frame to see what follows the hold.
    Frames frames = Shown(a, true, false, 19 + 20 + 1);
    const Frames waving = {GiloIdea1, GiloIdea2, GiloIdea3, GiloHey1,  GiloHey2, GiloHey3, GiloHey4,
                           GiloHey3,  GiloHey2,  GiloHey1,  GiloHey2,  GiloHey3, GiloHey4, GiloHey3,
                           GiloHey2,  GiloHey1,  GiloIdea3, GiloIdea2, GiloIdea1};
    EXPECT_EQ(Frames(frames.begin(), frames.begin() + 19), waving);
    for (int i = 19; i < 39; ++i)
        EXPECT_EQ(frames[i], GiloGetPaint) << i;
    EXPECT_EQ(frames[39], GiloIdea1) << "unseen tip: waving again";
}

TEST(AssistantTest, AfterTheTipHeKeepsPainting)
{
    app::Assistant a;
    a.state = app::AssistantState::Painting;
    Frames frames = Shown(a, false, true, 20);
    const Frames painting = {GiloGetPaint, GiloPaintReach, GiloPaintUp,  GiloPaintMid, GiloPaintDown,
                             GiloPaintMid, GiloPaintUp,    GiloPaintMid, GiloPaintUp,  GiloPaintReach};
    EXPECT_EQ(Frames(frames.begin(), frames.begin() + 10), painting);
    EXPECT_EQ(Frames(frames.begin() + 10, frames.end()), painting);
}

TEST(AssistantTest, AStepChangeEndsTheSequenceAtTheNextFrame)
{
    app::Assistant a;
    a.state = app::AssistantState::Painting;
    // With the frame set to kEndSequence, the expected result is that the next frame still
    // finishes the painting pose (GiloPaintReach) and the one after starts over at GiloIdea1.
    a.frame = app::kEndSequence;
    EXPECT_EQ(Shown(a, false, false, 2), (Frames{GiloPaintReach, GiloIdea1}));
}

}  // namespace
