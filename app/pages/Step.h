#pragma once

// The wizard's steps in the order the user walks them. The numbers the user reads ("Step 3
// of 6") are made from the order; code names the steps.

namespace app {

enum class Step { Start, Style, Picture, Crop, Frame, Catalog, Save };

constexpr Step kFirstStep = Step::Start;
constexpr Step kLastStep = Step::Save;
constexpr int kStepCount = static_cast<int>(kLastStep) + 1;
// The start screen has no number; the user counts the steps after it.
constexpr int kNumberedSteps = kStepCount - 1;

constexpr int StepIndex(Step step) { return static_cast<int>(step); }
// The neighbours; not asked of the last step and the first.
constexpr Step NextStep(Step step) { return static_cast<Step>(StepIndex(step) + 1); }
constexpr Step PreviousStep(Step step) { return static_cast<Step>(StepIndex(step) - 1); }

}  // namespace app
