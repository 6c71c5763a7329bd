#include "app/Assistant.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Frames shown over n animation frames (three ticks each).
std::vector<int> Frames(app::Assistant& a, int step, bool tipSeen, int count)
{
    std::vector<int> shown;
    while (static_cast<int>(shown.size()) < count) {
        int frame = app::AdvanceAssistant(a, step, tipSeen);
        if (frame >= 0)
            shown.push_back(frame);
    }
    return shown;
}

TEST(AssistantTest, StartScreenAlternatesWavingAndHolding)
{
    app::Assistant a;
    std::vector<int> frames = Frames(a, 0, false, 19 + 20 + 1);
    const std::vector<int> waving = {50, 51, 52, 53, 54, 55, 56, 55, 54, 53, 54, 55, 56, 55, 54, 53, 52, 51, 50};
    EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 19), waving);
    for (int i = 19; i < 39; ++i)
        EXPECT_EQ(frames[i], 57) << i;
    EXPECT_EQ(frames[39], 50) << "unseen tip: waving again";
}

TEST(AssistantTest, AfterTheTipHeKeepsPainting)
{
    app::Assistant a;
    a.state = app::AssistantState::Painting;
    std::vector<int> frames = Frames(a, 3, true, 20);
    const std::vector<int> painting = {57, 58, 59, 60, 61, 60, 59, 60, 59, 58};
    EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 10), painting);
    EXPECT_EQ(std::vector<int>(frames.begin() + 10, frames.end()), painting);
}

TEST(AssistantTest, AStepChangeEndsTheSequenceAtTheNextFrame)
{
    app::Assistant a;
    a.state = app::AssistantState::Painting;
    a.frame = 500;
    EXPECT_EQ(Frames(a, 2, false, 2), (std::vector<int>{58, 50}));
}

}  // namespace
